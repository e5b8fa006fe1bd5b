// Playing with a finger on a phone and with the mouse on a desktop: the first press starts the
// level, a drag moves the crowd's leader the way it went, letting go makes the archers shoot,
// and one press is one press. Where the leader is comes from the verbose log (?verbose=1).
import assert from "node:assert/strict";
import { test } from "node:test";

import { DESKTOP, LEVEL_START, PHONE, canvasBox, frames, leaderStops, openGame, twoFrames } from "./harness.mjs";

const STOPPED = /leader stopped at/;
const SHOT = /archer shot an arrow/;

// A pointer the tests can press, move and lift: a finger (CDP touch events) or the mouse.
function finger(page) {
    return { down: (x, y) => page.touchscreen.touchStart(x, y), move: (x, y) => page.touchscreen.touchMove(x, y),
             up: () => page.touchscreen.touchEnd() };
}
function mouse(page) {
    return { down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
             move: (x, y) => page.mouse.move(x, y), up: () => page.mouse.up() };
}

// Starts the level with one press, then drags from the middle of the field along each of
// `drags` (CSS pixels, y down) in turn and lets go: the leader must end up moved that way on
// the ground (screen right is +x, screen up is +z) and the archers must shoot after each stop.
async function playDrags(viewport, pointerOf) {
    const game = await openGame({ viewport, query: "verbose=1" });
    const { page, log, failures, waitForLog } = game;
    await waitForLog(LEVEL_START(1));
    await twoFrames(page);
    const box = await canvasBox(page);
    const centre = { x: box.left + box.width / 2, y: box.top + box.height * 0.6 };
    const pointer = pointerOf(page);
    await pointer.down(centre.x, centre.y);
    await twoFrames(page);
    await pointer.up();
    // Standing still after the start: the first stop says where the leader begins.
    let stops = 1;
    await waitForLog(STOPPED, stops);
    const reach = box.width * 0.2;
    for (const [name, dx, dy, axis, sign] of [["right", reach, 0, "x", 1], ["up", 0, -reach, "z", 1], ["left", -reach, 0, "x", -1]]) {
        const before = leaderStops(log).at(-1);
        await pointer.down(centre.x, centre.y);
        for (let step = 1; step <= 5; ++step) {
            await pointer.move(centre.x + (dx * step) / 5, centre.y + (dy * step) / 5);
            await twoFrames(page);
        }
        await frames(page, 15);
        await pointer.up();
        const stopLine = await waitForLog(STOPPED, ++stops);
        const after = leaderStops(log).at(-1);
        const other = axis === "x" ? "z" : "x";
        assert.ok(sign * (after[axis] - before[axis]) > 1, `a drag ${name} took the leader from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
        assert.ok(Math.abs(after[other] - before[other]) < Math.abs(after[axis] - before[axis]) / 2,
                  `a drag ${name} moved the leader mostly along ${other}: ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
        // Shots from before the stop do not count.
        const shotsBefore = log.slice(0, stopLine).filter((line) => SHOT.test(line)).length;
        await waitForLog(SHOT, shotsBefore + 1);
    }
    assert.deepEqual(failures, [], "the page threw");
    assert.deepEqual(log.filter((line) => line.startsWith("[error]")), [], "the game logged errors");
    return game;
}

test("a finger starts the level, drags the leader and lets the crowd shoot", async () => {
    const game = await playDrags(PHONE, finger);
    await game.close();
});

test("the mouse does the same on a desktop screen", async () => {
    const game = await playDrags(DESKTOP, mouse);
    await game.close();
});

// Each touch also reaches SDL as a mouse press made from it; counted as well, one tap on the
// restart button would restart the level twice.
test("one tap on the restart button restarts the level once", async () => {
    const { page, log, waitForLog, close } = await openGame();
    await waitForLog(LEVEL_START(1));
    await twoFrames(page);
    const box = await canvasBox(page);
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await twoFrames(page);
    // The restart button's centre: 100 of the 1080 reference units from the top left corner.
    const unit = box.width / 1080;
    await page.touchscreen.tap(box.left + 100 * unit, box.top + 100 * unit);
    await waitForLog(LEVEL_START(1), 2);
    await frames(page, 30);
    assert.equal(log.filter((line) => LEVEL_START(1).test(line)).length, 2, "one tap restarted more than once");
    await close();
});
