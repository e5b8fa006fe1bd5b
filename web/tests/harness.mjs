// What the browser tests share: the site's server (web/serve.py) on the built site, one headless chromium on
// software WebGL (no downloaded browser), and a game page whose console log can be waited on.
// Run by `scripts/web --test` (which builds first and sets VOLLEY_WEB_BUILD and VOLLEY_CHROMIUM).
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const BUILD = process.env.VOLLEY_WEB_BUILD ?? join(ROOT, "build/web");
export const SITE = join(BUILD, "site");
const CHROMIUM = process.env.VOLLEY_CHROMIUM ?? "/usr/bin/chromium";
// A common phone: 390 x 844 CSS pixels at three device pixels each.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A small phone at one device pixel: SwiftShader draws it quickly, for the long runs.
export const SMALL_PHONE = { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
export const ASPECT = 540 / 960;
// SwiftShader draws on the CPU, and the first run compiles the wasm: be patient.
export const WAIT_MS = 120_000;
// Where the game keeps its data folder (DefaultDataDirectory under emscripten's HOME); also
// the name of its IndexedDB database (web/storage.js).
export const DATA = "/home/web_user/.local/share/volley";

export const LEVEL_START = (level) => new RegExp(`Level Start Level_${String(level).padStart(3, "0")}`);

const puppeteer = createRequire(join(BUILD, "package.json"))("puppeteer-core");

/// Starts web/serve.py on `site` (the site folder scripts/web writes) at a free port; resolves with
/// { port, close }.
export function serve(site = SITE) {
    const child = spawn("python3", [join(ROOT, "web/serve.py"), site, "127.0.0.1", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    return new Promise((done, fail) => {
        let out = "";
        child.on("error", fail);
        child.on("exit", (code) => fail(new Error(`web/serve.py ended (${code}): ${out}`)));
        child.stdout.on("data", (chunk) => {
            out += chunk;
            const found = /:(\d+)\/ /.exec(out);
            if (found) done({ port: Number(found[1]), close: () => child.kill() });
        });
    });
}

let server, browser, profile;
before(async () => {
    server = await serve();
    profile = await mkdtemp(join(tmpdir(), "volley-chromium-"));
    const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run",
                  // A page in the background still gets its animation frames.
                  "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                  "--disable-backgrounding-occluded-windows"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
});
after(async () => {
    await browser?.close();
    server?.close();
    if (profile) await rm(profile, { recursive: true, force: true });
});

/// Opens the game (query: page options such as "autoplay=1") in a fresh browser context unless
/// `context` is given (one context shares its storage between pages); `beforeLoad(page)` runs
/// before the page loads (e.g. to stub a browser call); `port`: another server's. Returns the page, its log
/// lines, uncaught page errors, and waitForLog(pattern, count): resolves with the index of the
/// count-th matching line, or fails after WAIT_MS showing the log.
export async function openGame({ viewport = PHONE, query = "", context, beforeLoad, port } = {}) {
    const owner = context ?? (await browser.createBrowserContext());
    const page = await owner.newPage();
    await page.setViewport(viewport);
    const log = [];
    const failures = [];
    const waiting = new Set();
    page.on("pageerror", (error) => failures.push(String(error)));
    page.on("console", (message) => {
        log.push(message.text());
        for (const waiter of waiting) waiter();
    });
    const waitForLog = (pattern, count = 1) => new Promise((done, fail) => {
        const check = () => {
            let seen = 0;
            const index = log.findIndex((line) => pattern.test(line) && ++seen === count);
            if (index < 0) return;
            waiting.delete(check);
            clearTimeout(timer);
            done(index);
        };
        const timer = setTimeout(() => {
            waiting.delete(check);
            fail(new Error(`no ${count} x ${pattern} within ${WAIT_MS} ms; log:\n${log.join("\n")}`));
        }, WAIT_MS);
        waiting.add(check);
        check();
    });
    const close = async () => {
        await page.close();
        if (!context) await owner.close();
    };
    if (beforeLoad) await beforeLoad(page);
    await page.goto(`http://127.0.0.1:${port ?? server.port}/${query ? "?" + query : ""}`);
    return { page, context: owner, log, failures, waitForLog, close };
}

/// Puts `text` into the browser's storage as the data folder's file `name`, as a save would
/// (the game must have started once in this context, so the database exists).
export const storeFile = (page, name, text) => page.evaluate((folder, name, text) => new Promise((done, fail) => {
    const opening = indexedDB.open(folder);
    opening.onerror = () => fail(opening.error);
    opening.onsuccess = () => {
        const db = opening.result;
        const writing = db.transaction(["FILE_DATA"], "readwrite");
        writing.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
                                             folder + "/" + name);
        writing.oncomplete = () => { db.close(); done(); };
        writing.onerror = () => fail(writing.error);
    };
}), DATA, name, text);

/// A new browser context: its pages share one storage, as the tabs of one browser profile.
export const newContext = () => browser.createBrowserContext();

/// The browser's own profile: unlike a new context, not incognito, so apps can be installed from it.
export const profileContext = () => browser.defaultBrowserContext();

/// Two animation frames: what the game did before has been played and drawn.
export const twoFrames = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

/// `count` times two animation frames.
export async function frames(page, count) {
    for (let i = 0; i < count; ++i) await twoFrames(page);
}

/// The canvas's box in CSS pixels.
export const canvasBox = (page) => page.$eval("#canvas", (element) => {
    const { left, top, width, height } = element.getBoundingClientRect();
    return { left, top, width, height };
});

/// The leader's positions the verbose log gave ("leader stopped at x X z Z"), from line `from` on.
export function leaderStops(log, from = 0) {
    const stops = [];
    for (const line of log.slice(from)) {
        const found = /leader stopped at x (-?[\d.]+) z (-?[\d.]+)/.exec(line);
        if (found) stops.push({ x: Number(found[1]), z: Number(found[2]) });
    }
    return stops;
}
