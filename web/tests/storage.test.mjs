// The data folder in the browser's storage (web/storage.js): the stored level outlives a reload
// and a closed tab, and a damaged file there is refused as the native game refuses it.
import assert from "node:assert/strict";
import { test } from "node:test";

import { DATA, LEVEL_START, SMALL_PHONE, canvasBox, frames, newContext, openGame, storeFile } from "./harness.mjs";

// Every committed file is in IndexedDB, not only in the page's memory.
const stored = (page) => page.evaluate(() => Module.volleyDataStored());
// The autoplayer's word on the untapped button (?nexttap=0): its rectangle in pixels, y up.
const NEXT_BUTTON = /next-level button at x (-?[\d.]+) y (-?[\d.]+) \(from the bottom left\) width ([\d.]+) height ([\d.]+) of (\d+) x (\d+) pixels/;

test("a level won by the autoplayer and moved on by a finger is remembered after a reload and in a new tab", async () => {
    const context = await newContext();
    // Eight frames per drawn frame: the level's 50 s of play in a few seconds. The autoplayer
    // stops at the win screen and says where its next-level button is.
    const game = await openGame({ viewport: SMALL_PHONE, query: "autoplay=1&speed=8&nexttap=0&verbose=1", context });
    await game.waitForLog(/level 1 won after/);
    const told = await game.waitForLog(NEXT_BUTTON);
    const [, x, y, width, height, screenWidth, screenHeight] = NEXT_BUTTON.exec(game.log[told]).map(Number);
    // Left alone, the game stays on the win screen.
    await frames(game.page, 20);
    assert.equal(game.log.some((line) => LEVEL_START(2).test(line)), false, "the autoplayer pressed the next-level button");
    // Its centre, from pixels with y up to the page's CSS pixels with y down.
    const box = await canvasBox(game.page);
    const at = { x: box.left + ((x + width / 2) / screenWidth) * box.width,
                 y: box.top + (1 - (y + height / 2) / screenHeight) * box.height };
    await game.page.touchscreen.tap(at.x, at.y);
    // The win is told as the level ends on the button.
    await game.waitForLog(/Level Win Level_001/);
    await game.waitForLog(LEVEL_START(2));
    await stored(game.page);
    assert.deepEqual(game.failures, [], "the page threw");

    // From here on only what the reloaded page logs (the autoplayer may have retried level 2).
    game.log.length = 0;
    await game.page.reload();
    await game.waitForLog(LEVEL_START(2));
    assert.equal(game.log.some((line) => LEVEL_START(1).test(line)), false, "the reloaded page started at level 1");
    await stored(game.page);
    await game.page.close();

    const tab = await openGame({ viewport: SMALL_PHONE, context });
    await tab.waitForLog(LEVEL_START(2));
    assert.equal(tab.log.some((line) => LEVEL_START(1).test(line)), false, "the new tab started at level 1");
    await context.close();
});

// What the native test of a damaged preferences file writes (tests/CMakeLists.txt): cut short.
const DAMAGED = '{"CurrentLevel": 3';

test("a damaged preferences file in the browser's storage is refused and the game still starts", async () => {
    const context = await newContext();
    const first = await openGame({ viewport: SMALL_PHONE, context });
    await first.waitForLog(LEVEL_START(1));
    // The game made its database when it started; the damaged file goes in as a save would.
    await storeFile(first.page, "preferences.json", DAMAGED);
    await first.page.close();

    const game = await openGame({ viewport: SMALL_PHONE, context });
    await game.waitForLog(LEVEL_START(1));
    // Word for word what the native game logs for this file (nlohmann-json's message included).
    const file = `${DATA}/preferences.json`;
    assert.ok(game.log.includes(`[warning] preferences file ${file} is damaged ([json.exception.parse_error.101] parse error ` +
                                "at line 1, column 19: syntax error while parsing object - unexpected end of input; " +
                                "expected '}'); starting with no stored values"), game.log.join("\n"));
    assert.ok(game.log.includes(`[info] the damaged preferences file is kept as ${file}.damaged`), game.log.join("\n"));
    assert.deepEqual(game.failures, [], "the page threw");
    await context.close();
});

test("a damaged save in the browser's storage is refused as natively and the game still starts", async () => {
    const context = await newContext();
    // The autoplayer's first kill saves the coins: a container in the data folder.
    const first = await openGame({ viewport: SMALL_PHONE, query: "autoplay=1&speed=8", context });
    await first.waitForLog(/\[info\] Saving\.\./);
    await stored(first.page);
    const damaged = await first.page.evaluate((folder) => new Promise((done, fail) => {
        const opening = indexedDB.open(folder);
        opening.onerror = () => fail(opening.error);
        opening.onsuccess = () => {
            const db = opening.result;
            const writing = db.transaction(["FILE_DATA"], "readwrite");
            const files = writing.objectStore("FILE_DATA");
            const names = [];
            const walking = files.openCursor();
            walking.onsuccess = () => {
                const cursor = walking.result;
                if (!cursor) return;
                const name = String(cursor.key);
                const entry = cursor.value;
                const base = name.slice(name.lastIndexOf("/") + 1);
                // Containers: every stored file but the preferences and the pass phrase. Cut
                // short, as a crash or a full disk would leave one.
                if (entry.contents && entry.contents.length >= 64 && base !== "preferences.json" && base !== "save-passphrase") {
                    cursor.update({ ...entry, contents: entry.contents.slice(0, 40) });
                    names.push(base);
                }
                cursor.continue();
            };
            writing.oncomplete = () => { db.close(); done(names); };
            writing.onerror = () => fail(writing.error);
        };
    }), DATA);
    assert.ok(damaged.length > 0, "no save container was stored");
    await first.page.close();

    const game = await openGame({ viewport: SMALL_PHONE, context });
    // Whichever level is stored by now: the game starts it.
    await game.waitForLog(/Level Start Level_\d+/);
    // The native game's words for a container it cannot read, and where it put it.
    const text = game.log.join("\n");
    assert.match(text, /\[warning\] An error occured while decrypting the saved file for: \w+\. File is moved to \S+\.damaged\./);
    assert.deepEqual(game.failures, [], "the page threw");
    await context.close();
});
