// The page as an installed app: only the site's files answer, compressed where the browser takes
// it; chromium finds it installable; after one visit it starts offline; a new build served
// replaces the old one whole on a later visit and the saves outlive it.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cp, mkdtemp, readFile, readdir, rm, symlink, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { DATA, LEVEL_START, ROOT, SITE, SMALL_PHONE, newContext, openGame, profileContext, serve, storeFile } from "./harness.mjs";

const get = (port, path, headers = {}) => new Promise((done, fail) => {
    request({ host: "127.0.0.1", port, path, headers }, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail).end();
});

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (body) => body };

test("only the site's files answer, as brotli or gzip where the browser accepts it", async () => {
    const server = await serve();
    try {
        for (const path of ["/CMakeFiles/", "/cmake_install.cmake", "/libvolley_view.a", "/volley.wasm.br", "/../web/serve.py",
                            "/%2e%2e/CMakeLists.txt", "/nothing.html", "/.", "//etc/passwd"]) {
            const { status, body } = await get(server.port, path);
            assert.equal(status, 404, path);
            assert.equal(body.length, 0, path);
        }
        const raw = await readFile(join(SITE, "volley.wasm"));
        for (const [accept, coding] of [[undefined, undefined], ["gzip", "gzip"], ["br", "br"], ["gzip, deflate, br", "br"],
                                        ["br;q=0, gzip", "gzip"], ["identity", undefined], ["*", "br"], ["*, br;q=0", "gzip"]]) {
            const { status, headers, body } = await get(server.port, "/volley.wasm", accept ? { "accept-encoding": accept } : {});
            assert.equal(status, 200, accept);
            assert.equal(headers["content-encoding"], coding, accept);
            assert.equal(headers["content-type"], "application/wasm");
            assert.match(headers.vary ?? "", /accept-encoding/i);
            if (coding) assert.ok(body.length < raw.length / 2, `${accept}: ${body.length} bytes`);
            assert.ok(DECODE[coding](body).equals(raw), `${accept}: not the file`);
        }
        const index = await get(server.port, "/?level=2", { "accept-encoding": "gzip" });
        assert.equal(index.status, 200);
        assert.match(gunzipSync(index.body).toString(), /<link rel="manifest"/);
        // Nothing in the folder but the app's files and their copies.
        const names = (await readdir(SITE)).filter((name) => !/\.(gz|br)$/.test(name)).sort();
        assert.deepEqual(names, ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "index.html", "manifest.webmanifest",
                                 "sw.js", "volley.data", "volley.js", "volley.wasm"]);
    } finally {
        server.close();
    }
});

const workerReady = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

test("the page is installable and starts level 1 offline after one visit", async () => {
    // What the first visit downloads, as it went over the network.
    const codings = {};
    const listen = (page) => page.on("response", (response) => {
        const name = new URL(response.url()).pathname.slice(1);
        if (/^volley\./.test(name) && !response.fromServiceWorker()) codings[name] ??= response.headers()["content-encoding"];
    });
    const game = await openGame({ viewport: SMALL_PHONE, context: profileContext(), beforeLoad: listen });
    try {
        await game.waitForLog(LEVEL_START(1));
        const session = await game.page.target().createCDPSession();
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
        const manifest = await session.send("Page.getAppManifest");
        assert.deepEqual(manifest.errors, []);
        assert.ok(await workerReady(game.page));
        assert.deepEqual(codings, { "volley.js": "br", "volley.wasm": "br", "volley.data": "br" });

        await game.page.setOfflineMode(true);
        await game.page.reload();
        await game.waitForLog(LEVEL_START(1), 2);
        assert.equal(await game.page.evaluate(() => navigator.serviceWorker.controller !== null), true, "not served by the worker");
        assert.deepEqual(game.failures, []);
    } finally {
        await game.close();
    }
});

// What a visit ran: the build's mark in the page, and the caches the worker keeps.
const visitOf = (page) => page.evaluate(async () => ({
    mark: document.querySelector('meta[name="volley-test-build"]')?.content ?? "1",
    caches: await caches.keys(),
}));

const readStored = (page, name) => page.evaluate((folder, name) => new Promise((done, fail) => {
    const opening = indexedDB.open(folder);
    opening.onerror = () => fail(opening.error);
    opening.onsuccess = () => {
        const reading = opening.result.transaction(["FILE_DATA"]).objectStore("FILE_DATA").get(folder + "/" + name);
        reading.onsuccess = () => done(reading.result ? new TextDecoder().decode(reading.result.contents) : null);
        reading.onerror = () => fail(reading.error);
    };
}), DATA, name);

test("a new build served replaces the old one whole on a later visit, and the saves survive", async () => {
    const work = await mkdtemp(join(tmpdir(), "volley-site-"));
    const site = join(work, "site");
    await cp(SITE, site, { recursive: true });
    const server = await serve(site);
    const context = await newContext();
    try {
        const visit = async () => {
            const game = await openGame({ viewport: SMALL_PHONE, context, port: server.port });
            await game.waitForLog(LEVEL_START(1));
            await workerReady(game.page);
            return game;
        };
        const first = await visit();
        const firstRun = await visitOf(first.page);
        assert.equal(firstRun.mark, "1");
        assert.equal(firstRun.caches.length, 1);
        await storeFile(first.page, "probe.txt", "kept");
        await first.close();

        // Build 2: the same app with a marked page, written by the site writer over the served folder.
        const app = join(work, "app");
        await cp(join(ROOT, "build/web/app/index.html"), join(app, "index.html"));
        for (const name of ["volley.js", "volley.wasm", "volley.data"]) await symlink(join(ROOT, "build/web/app", name), join(app, name));
        const page = await readFile(join(app, "index.html"), "utf8");
        await writeFile(join(app, "index.html"), page.replace("<title>", '<meta name="volley-test-build" content="2">\n<title>'));
        const written = spawnSync("python3", [join(ROOT, "web/site.py"), app, site], { env: { ...process.env, VOLLEY_SITE_QUICK: "1" }, encoding: "utf8" });
        assert.equal(written.status, 0, written.stderr);

        // The visit that finds it still runs build 1 whole, while build 2 is fetched beside it.
        const second = await visit();
        assert.equal((await visitOf(second.page)).mark, "1");
        await second.page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => new Promise((done) => {
            const check = () => (registration.waiting ? done() : setTimeout(check, 100));
            check();
        })));
        await second.close();

        const third = await visit();
        const thirdRun = await visitOf(third.page);
        assert.equal(thirdRun.mark, "2");
        assert.equal(thirdRun.caches.length, 1, "the old build is still kept");
        assert.notEqual(thirdRun.caches[0], firstRun.caches[0]);
        assert.equal(await readStored(third.page, "probe.txt"), "kept");
        assert.deepEqual(third.failures, []);
        await third.close();
    } finally {
        await context.close();
        server.close();
        await rm(work, { recursive: true, force: true });
    }
});
