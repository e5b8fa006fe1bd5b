// The browser build on a phone-sized, touch-enabled page in headless chromium: the game loads its
// data, reaches the first level and draws it, sharp at the screen's pixel ratio.
// Run by `scripts/web --test` (which builds first and sets VOLLEY_WEB_BUILD and VOLLEY_CHROMIUM).
import assert from "node:assert/strict";
import { createReadStream } from "node:fs";
import { mkdtemp, rm, stat, writeFile } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const BUILD = process.env.VOLLEY_WEB_BUILD ?? join(ROOT, "build/web");
const SITE = join(BUILD, "app");
const CHROMIUM = process.env.VOLLEY_CHROMIUM ?? "/usr/bin/chromium";
const SCREENSHOT = join(ROOT, "docs/web.png");
// A common phone: 390 x 844 CSS pixels at three device pixels each.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const ASPECT = 540 / 960;
// SwiftShader draws on the CPU, and the first run compiles the wasm: be patient.
const LOAD_TIMEOUT_MS = 90_000;

const puppeteer = createRequire(join(BUILD, "package.json"))("puppeteer-core");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

function serve(root) {
    const server = createServer(async (request, response) => {
        const path = normalize(join(root, decodeURIComponent(new URL(request.url, "http://x").pathname)));
        const file = path.endsWith("/") ? join(path, "index.html") : path;
        try {
            if (!file.startsWith(root) || !(await stat(file)).isFile()) throw new Error("not found");
            response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream" });
            createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

let server, browser, profile;
before(async () => {
    server = await serve(SITE);
    profile = await mkdtemp(join(tmpdir(), "volley-chromium-"));
    const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
});
after(async () => {
    await browser?.close();
    server?.close();
    if (profile) await rm(profile, { recursive: true, force: true });
});

// Opens the game on a phone-sized page. waitForLog(pattern, n) resolves once n lines of the
// game's log match (or fails after LOAD_TIMEOUT_MS, showing the log).
async function openGame() {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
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
            if (log.filter((line) => pattern.test(line)).length < count) return;
            waiting.delete(check);
            clearTimeout(timer);
            done();
        };
        const timer = setTimeout(() => {
            waiting.delete(check);
            fail(new Error(`no ${count} x ${pattern} within ${LOAD_TIMEOUT_MS} ms; log:\n${log.join("\n")}`));
        }, LOAD_TIMEOUT_MS);
        waiting.add(check);
        check();
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    return { page, log, failures, waitForLog };
}

const LEVEL_START = /Level Start Level_001/;
// Two animation frames: what the game did before has been played and drawn.
const twoFrames = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

test("the first level draws on a phone screen", async () => {
    const { page, log, failures, waitForLog } = await openGame();
    await waitForLog(LEVEL_START);
    await twoFrames(page);

    assert.deepEqual(failures, [], "the page threw");
    assert.deepEqual(log.filter((line) => line.startsWith("[error]")), [], "the game logged errors");
    assert.equal(await page.$eval("#loading", (element) => element.hidden), true, "the loading bar is still shown");

    // Portrait at the game's aspect, as wide as the phone, centred; its pixels are device pixels.
    const canvas = await page.$eval("#canvas", (element) => {
        const box = element.getBoundingClientRect();
        return { left: box.left, top: box.top, width: box.width, height: box.height,
                 pixelWidth: element.width, pixelHeight: element.height, touchAction: getComputedStyle(element).touchAction };
    });
    assert.equal(canvas.width, PHONE.width);
    assert.ok(Math.abs(canvas.height - PHONE.width / ASPECT) <= 1, `canvas height ${canvas.height}`);
    assert.ok(Math.abs(canvas.top - (PHONE.height - canvas.height) / 2) <= 1, `canvas top ${canvas.top}`);
    assert.equal(canvas.pixelWidth, canvas.width * PHONE.deviceScaleFactor);
    assert.ok(Math.abs(canvas.pixelHeight - canvas.height * PHONE.deviceScaleFactor) <= PHONE.deviceScaleFactor,
              `canvas pixel height ${canvas.pixelHeight}`);
    assert.equal(canvas.touchAction, "none");

    const picture = await (await page.$("#canvas")).screenshot({ type: "png" });
    await writeFile(SCREENSHOT, picture);
    // Decoded by the browser: the share of lit pixels and how many colours (in steps of 16) show.
    const pixels = await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
        const context = new OffscreenCanvas(image.width, image.height).getContext("2d");
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, image.width, image.height).data;
        const colours = new Set();
        let lit = 0;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i] + data[i + 1] + data[i + 2] > 48) ++lit;
            colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
        }
        return { width: image.width, height: image.height, litShare: lit / (data.length / 4), colours: colours.size };
    }, Buffer.from(picture).toString("base64"));
    assert.equal(pixels.width, canvas.pixelWidth);
    assert.ok(pixels.litShare > 0.5, `only ${(100 * pixels.litShare).toFixed(1)} % of the picture is lit`);
    assert.ok(pixels.colours >= 20, `only ${pixels.colours} colours: a blank or flat picture`);
    await page.close();
});

// The restart button (top left, 130 of the 1080 reference units wide: 47 CSS pixels here, its
// centre 36 from the corners) restarts the level, so each press on it shows in the log. At
// CSS (25, 25) it is hit only if the press is mapped to device pixels (75, 75): read as pixels,
// (25, 25) lies left of the button.
test("a finger and the mouse press where they are on a high-density screen", async () => {
    const { page, failures, waitForLog } = await openGame();
    await waitForLog(LEVEL_START);
    await twoFrames(page);
    const box = await page.$eval("#canvas", (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { left, top, width, height };
    });
    const restart = { x: box.left + 25, y: box.top + 25 };
    // The first press only clears the pre-game screen.
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await twoFrames(page);
    await page.mouse.click(restart.x, restart.y);
    await waitForLog(LEVEL_START, 2);
    await twoFrames(page);
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await twoFrames(page);
    await page.touchscreen.tap(restart.x, restart.y);
    await waitForLog(LEVEL_START, 3);
    assert.deepEqual(failures, [], "the page threw");
    await page.close();
});
