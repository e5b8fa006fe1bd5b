// What the page does with the phone around it: the game's buzzes reach navigator.vibrate
// unless the player switched vibration off, and a hidden page pauses the game and its sound
// until the player is back and touches the screen (or presses P).
import assert from "node:assert/strict";
import { test } from "node:test";

import { LEVEL_START, SMALL_PHONE, WAIT_MS, canvasBox, frames, newContext, openGame, storeFile } from "./harness.mjs";

const SHOT = /archer shot an arrow/;
// LevelSummary's line: the wall was struck when it ends below its full health.
const SUMMARY = /level \d+ (?:won|lost) after [\d.]+ s: .* wall (\d+)\/(\d+)/;
// HapticManager's buzzes: a wall hit and a lost level.
const BUZZES = [30, 250];

// Every call to navigator.vibrate, kept in window.vibrations.
const stubVibrate = (page) => page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, "vibrate", { configurable: true,
                                                  value: (pattern) => { window.vibrations.push(pattern); return true; } });
});

// Level 3's enemies reach the wall; eight frames per drawn frame play it out in seconds.
for (const { name, preferences, buzzes } of [
    { name: "the wall's hits buzz the phone", preferences: null, buzzes: true },
    { name: "no buzz with vibration switched off", preferences: '{"VibrationOn": 0}', buzzes: false },
]) {
    test(name, async () => {
        const context = await newContext();
        if (preferences) {
            const first = await openGame({ viewport: SMALL_PHONE, context });
            await first.waitForLog(LEVEL_START(1));
            await storeFile(first.page, "preferences.json", preferences);
            await first.page.close();
        }
        const game = await openGame({ viewport: SMALL_PHONE, query: "level=3&autoplay=1&speed=8", context, beforeLoad: stubVibrate });
        const [, wall, wallMax] = SUMMARY.exec(game.log[await game.waitForLog(SUMMARY)]).map(Number);
        assert.ok(wall < wallMax, `the wall was never struck (${wall}/${wallMax}): nothing to buzz for`);
        const vibrations = await game.page.evaluate(() => window.vibrations);
        if (buzzes) {
            assert.ok(vibrations.length > 0, "the wall was struck and navigator.vibrate was never called");
            assert.ok(vibrations.every((ms) => BUZZES.includes(ms)), `unexpected buzzes: ${vibrations}`);
        } else {
            assert.deepEqual(vibrations, [], "buzzed with vibration off");
        }
        assert.deepEqual(game.failures, [], "the page threw");
        await context.close();
    });
}

// What a hidden page sees: document.hidden and visibilityState say so, then the event fires.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
}, hidden);
const soundState = (page) => page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
const gameTime = (line) => Number(/at game time ([\d.]+) s/.exec(line)[1]);

test("a hidden page pauses the game and its sound until the player touches it or presses P", async () => {
    const { page, log, failures, waitForLog, close } = await openGame({ viewport: SMALL_PHONE, query: "autoplay=1&speed=8&verbose=1" });
    await waitForLog(LEVEL_START(1));
    const box = await canvasBox(page);
    // A touch lets the page play sound; after that the autoplayer plays.
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await waitForLog(SHOT);
    await page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running", { timeout: WAIT_MS });

    for (const [round, resume] of [[1, () => page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2)],
                                   [2, () => page.keyboard.press("p")]]) {
        await setHidden(page, true);
        const hidden = gameTime(log[await waitForLog(/page hidden: the game pauses/, round)]);
        const shots = log.filter((line) => SHOT.test(line)).length;
        // Well over a second of play at this speed, hidden and then shown again.
        await frames(page, 20);
        assert.equal(await soundState(page), "suspended", "sound plays on behind a hidden page");
        await setHidden(page, false);
        const shown = gameTime(log[await waitForLog(/page shown: the game waits for a touch/, round)]);
        await frames(page, 20);
        assert.equal(log.filter((line) => SHOT.test(line)).length, shots, "the game played on while hidden or before the player was back");

        await resume();
        await waitForLog(/the player resumed the game/, round);
        assert.equal(shown, hidden, "game time moved while the page was hidden");
        await waitForLog(SHOT, shots + 1);
        assert.equal(await soundState(page), "running", "the sound did not come back");
    }
    assert.deepEqual(failures, [], "the page threw");
    await close();
});

// The touch that resumes is not a press: on the restart button it would restart the level.
test("the touch that resumes a hidden page's game goes no further", async () => {
    const { page, log, failures, waitForLog, close } = await openGame({ viewport: SMALL_PHONE });
    await waitForLog(LEVEL_START(1));
    const box = await canvasBox(page);
    // The first press clears the pre-game screen.
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await frames(page, 2);
    // The restart button's centre: 100 of the 1080 reference units from the top left corner.
    const unit = box.width / 1080;
    const restart = () => page.touchscreen.tap(box.left + 100 * unit, box.top + 100 * unit);
    await setHidden(page, true);
    await setHidden(page, false);
    await restart();
    await frames(page, 30);
    assert.equal(log.filter((line) => LEVEL_START(1).test(line)).length, 1, "the resuming touch restarted the level");
    await restart();
    await waitForLog(LEVEL_START(1), 2);
    assert.deepEqual(failures, [], "the page threw");
    await close();
});
