// A phone in the hand: turned sideways and back, the joystick still rests at the bottom centre
// and a landscape page asks to be turned upright; the screen stays awake while a level is
// played and the first tap asks for fullscreen, once.
import assert from "node:assert/strict";
import { test } from "node:test";

import { LEVEL_START, SMALL_PHONE, WAIT_MS, canvasBox, frames, openGame, twoFrames } from "./harness.mjs";

// Portrait and landscape at one device pixel, drawn quickly.
const UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const SIDEWAYS = { ...UPRIGHT, width: 844, height: 390 };
const REST = /joystick at rest at ([\d.]+) ([\d.]+) of the screen/;
// The ring rests 380 of the canvas's 1920 reference units above the bottom centre.
const RESTING = { x: 0.5, y: 380 / 1920 };

const turnShown = (page) => page.$eval("#turn", (element) => getComputedStyle(element).display !== "none");

test("the joystick rests in place after portrait, landscape and portrait again", async () => {
    const { page, log, failures, waitForLog, close } = await openGame({ viewport: UPRIGHT, query: "verbose=1" });
    await waitForLog(LEVEL_START(1));
    await twoFrames(page);
    let box = await canvasBox(page);
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await twoFrames(page);
    assert.equal(await turnShown(page), false, "asked to turn an upright phone");

    // A drag begun upright and let go once the phone is sideways, then one upright again (a
    // sideways page is under the overlay: no drag begins there).
    let rests = 0;
    for (const [name, turnTo] of [["sideways", SIDEWAYS], ["upright", UPRIGHT]]) {
        await page.setViewport(UPRIGHT);
        await frames(page, 3);
        box = await canvasBox(page);
        const from = { x: box.left + box.width * 0.3, y: box.top + box.height * 0.85 };
        await page.touchscreen.touchStart(from.x, from.y);
        await twoFrames(page);
        await page.touchscreen.touchMove(from.x + 20, from.y - 20);
        await page.setViewport(turnTo);
        await frames(page, 3);
        assert.equal(await turnShown(page), turnTo === SIDEWAYS, `the turn-upright overlay on a phone held ${name}`);
        await page.touchscreen.touchEnd();
        const [, x, y] = REST.exec(log[await waitForLog(REST, ++rests)]).map(Number);
        assert.ok(Math.abs(x - RESTING.x) < 0.01 && Math.abs(y - RESTING.y) < 0.01,
                  `let go ${name}, the joystick rests at (${x}, ${y}) of the screen, not (${RESTING.x}, ${RESTING.y.toFixed(3)})`);
    }
    assert.deepEqual(failures, [], "the page threw");
    await close();
});

// Headless chromium grants no wake lock and no fullscreen: stubs record what the page asks for.
const stubPhone = (page) => page.evaluateOnNewDocument(() => {
    window.wakeLocks = [];
    window.fullscreenAsks = 0;
    const request = (type) => {
        const sentinel = new EventTarget();
        sentinel.type = type;
        sentinel.released = false;
        sentinel.release = () => {
            if (!sentinel.released) {
                sentinel.released = true;
                sentinel.dispatchEvent(new Event("release"));
            }
            return Promise.resolve();
        };
        window.wakeLocks.push(sentinel);
        return Promise.resolve(sentinel);
    };
    Object.defineProperty(navigator, "wakeLock", { configurable: true, value: { request } });
    Object.defineProperty(document, "fullscreenEnabled", { configurable: true, get: () => true });
    Element.prototype.requestFullscreen = () => { ++window.fullscreenAsks; return Promise.resolve(); };
});
const held = (page) => page.evaluate(() => window.wakeLocks.filter((lock) => !lock.released && lock.type === "screen").length);
const asked = (page) => page.evaluate(() => window.wakeLocks.length);
const holds = (page, count) => page.waitForFunction((count) => window.wakeLocks.filter((lock) => !lock.released).length === count,
                                                    { timeout: WAIT_MS }, count);
const setHidden = (page, hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("the screen stays awake in play, not when paused, hidden or over; the first tap asks for fullscreen", async () => {
    const { page, log, failures, waitForLog, close } = await openGame({ viewport: SMALL_PHONE, query: "autoplay=1&speed=8&verbose=1&nexttap=0",
                                                                        beforeLoad: stubPhone });
    await waitForLog(LEVEL_START(1));
    const box = await canvasBox(page);
    const tap = () => page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await tap();
    await waitForLog(/archer shot an arrow/);
    await holds(page, 1);
    assert.equal(await page.evaluate(() => window.fullscreenAsks), 1, "the first tap did not ask for fullscreen");

    await page.keyboard.press("p");
    await holds(page, 0);
    await page.keyboard.press("p");
    await holds(page, 1);
    assert.equal(await asked(page), 2, "a resumed game asks for the lock again");

    await setHidden(page, true);
    await holds(page, 0);
    await setHidden(page, false);
    await frames(page, 5);
    assert.equal(await held(page), 0, "awake before the player is back");
    await tap();
    await holds(page, 1);
    assert.equal(await page.evaluate(() => window.fullscreenAsks), 1, "fullscreen asked for on a later tap");

    await waitForLog(/level 1 (?:won|lost) after/);
    await holds(page, 0);
    assert.ok(log.some((line) => /screen may sleep/.test(line)));
    assert.deepEqual(failures, [], "the page threw");
    await close();
});
