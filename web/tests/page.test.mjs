// The browser build on a phone-sized, touch-enabled page in headless chromium: the game loads its
// data, reaches the first level and draws it, sharp at the screen's pixel ratio.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";

import { ASPECT, LEVEL_START, PHONE, ROOT, openGame, twoFrames } from "./harness.mjs";

// Left in the build folder; docs/web.png is a copy of it, made by hand when the look changes.
const SCREENSHOT = join(process.env.VOLLEY_WEB_BUILD ?? join(ROOT, "build/web"), "web.png");

test("the first level draws on a phone screen", async () => {
    const { page, log, failures, waitForLog, close } = await openGame();
    await waitForLog(LEVEL_START(1));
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
    await close();
});

// The restart button (top left, 130 of the 1080 reference units wide: 47 CSS pixels here, its
// centre 36 from the corners) restarts the level, so each press on it shows in the log. At
// CSS (25, 25) it is hit only if the press is mapped to device pixels (75, 75): read as pixels,
// (25, 25) lies left of the button.
test("a finger and the mouse press where they are on a high-density screen", async () => {
    const { page, failures, waitForLog, close } = await openGame();
    await waitForLog(LEVEL_START(1));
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
    await waitForLog(LEVEL_START(1), 2);
    await twoFrames(page);
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await twoFrames(page);
    await page.touchscreen.tap(restart.x, restart.y);
    await waitForLog(LEVEL_START(1), 3);
    assert.deepEqual(failures, [], "the page threw");
    await close();
});
