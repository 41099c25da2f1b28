// The layer's marks as players see them who tell red from green badly or not at all, or blue from
// yellow, and on a screen in grey: the layer's pixels, laid over the board's as the browser lays
// them, are put through a simulation of each (Machado, Oliveira and Fernandes 2009, severity 1:
// protanopia, deuteranopia, tritanopia; grey by the luminance), and what must be told apart is
// measured by the contrast of luminances that WCAG uses (relative luminance, (L1 + 0.05) /
// (L2 + 0.05)). A pixel tells where its contrast is at least 3:1, WCAG's least for the parts of a
// picture one needs to understand it (success criterion 1.4.11); a hue alone, red against green in
// the same lightness, reaches about 1.1:1 under deuteranopia.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import {
    boardPoint, canvasPixels, dumpUnits, layerPixels, playPress, readScript, startBattle, state,
    useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

// The simulations, on linear RGB; 'grey' keeps the luminance alone.
const visions = {
    'full colour vision': [1, 0, 0, 0, 1, 0, 0, 0, 1],
    protanopia: [0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216,
                 -0.003882, -0.048116, 1.051998],
    deuteranopia: [0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413,
                   -0.011820, 0.042940, 0.968881],
    tritanopia: [1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602,
                 0.004733, 0.691367, 0.303900],
    grey: [0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722],
};
const tells = 3;  // the least contrast that tells, WCAG's for graphics

const linear = Array.from({ length: 256 }, (_, v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
});
// The relative luminance of an sRGB colour as the vision `m` sees it.
function luminance(m, r, g, b) {
    const [R, G, B] = [linear[r], linear[g], linear[b]];
    const clamp = v => Math.min(1, Math.max(0, v));
    return 0.2126 * clamp(m[0] * R + m[1] * G + m[2] * B) +
        0.7152 * clamp(m[3] * R + m[4] * G + m[5] * B) +
        0.0722 * clamp(m[6] * R + m[7] * G + m[8] * B);
}
const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

const side = 720;  // the board, and the layer at one device pixel per CSS pixel
const square = side / 12;

// The layer's pixel `at` of `layer` laid over the board's pixel `under` of `board`, as the browser
// lays a canvas over another (in sRGB, not premultiplied), as [r, g, b].
function over(layer, at, board, under) {
    const a = layer[at + 3] / 255;
    return [0, 1, 2].map(c => Math.round(layer[at + c] * a + board[under + c] * (1 - a)));
}

// The pixels of square (column, row), as offsets into an RGBA picture of the board's side, with
// their place in the square.
function* squarePixels(column, row) {
    for (let y = 0; y < square; ++y) {
        for (let x = 0; x < square; ++x) {
            yield { x, y, at: ((row * square + y) * side + column * square + x) * 4 };
        }
    }
}

const pointAt = async (page, column, row) => {
    const point = await boardPoint(page, column * square + square / 2, row * square + square / 2);
    await page.mouse.move(point.x, point.y);
};
const pointAway = page => page.mouse.move(1, 1);
// The setting is remembered, for the next page of the same browser too.
async function showReach(page, shown) {
    if (await page.$eval('#show-reach', box => box.checked) !== shown) {
        await page.click('#show-reach');
    }
}

const atOneToOne = { width: 1280, height: 800, scale: 1 };
const wonBattle = readScript('win.script').filter(c => c.kind === 'left');

describe('the enemy reach', () => {
    test('shows across every square it covers, whatever the ground, in every vision', async () => {
        const page = await startBattle(session.browser, session.site.url, atOneToOne);
        // Twenty presses in, the computer's units stand over the middle of the board and their
        // reach covers grass, path, trees, water and the mountains' feet.
        for (const press of wonBattle.slice(0, 20)) {
            await playPress(page, press);
        }
        await pointAway(page);
        const board = await canvasPixels(page);
        await showReach(page, true);
        await pointAway(page);
        const { rgba: layer, side: layerSide } = await layerPixels(page);
        assert.equal(layerSide, side);
        const units = dumpUnits(await state(page)).filter(u => u.hp > 0);
        const reach = new Set((await page.evaluate(list => list.flatMap(
            ([x, y]) => window.vellumgard.reach(x, y)), units.filter(u => u.id > 5)
            .map(u => [u.x, u.y]))).map(String));
        // The squares with a unit on them carry its label; the others show the reach alone.
        const free = [...reach].map(key => key.split(',').map(Number))
            .filter(([x, y]) => !units.some(u => u.x === x && u.y === y));
        await showReach(page, false);
        assert.ok(free.length >= 20, `${free.length} squares in reach`);
        // Inside the outline: the share of the square where the reach tells from the ground.
        const edge = 6;
        for (const [name, m] of Object.entries(visions)) {
            let worst = { share: 1 };
            for (const [column, row] of free) {
                let told = 0, all = 0;
                for (const { x, y, at } of squarePixels(column, row)) {
                    if (x < edge || y < edge || x >= square - edge || y >= square - edge) {
                        continue;
                    }
                    ++all;
                    const shown = luminance(m, ...over(layer, at, board, at));
                    const ground = luminance(m, board[at], board[at + 1], board[at + 2]);
                    told += contrast(shown, ground) >= tells ? 1 : 0;
                }
                if (told / all < worst.share) {
                    worst = { share: told / all, column, row };
                }
            }
            // The hatch's stripes are a pixel in seven of the square: one pixel in ten of its
            // inside is a pattern one sees all over it, where an outline alone tells nothing
            // inside.
            assert.ok(worst.share >= 0.1, `${name}: ${JSON.stringify(worst)}`);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the marks of the layer', () => {
    // The board's picture at the set-up, for the grounds that every mark is laid over in turn:
    // grass (column 5, row 9) and path (column 5, row 2), both empty then.
    const grounds = [{ column: 5, row: 9, name: 'grass' }, { column: 5, row: 2, name: 'path' }];
    let setUp = null;
    before(async () => {
        const page = await startBattle(session.browser, session.site.url, atOneToOne);
        await showReach(page, false);
        for (const ground of grounds) {
            await pointAt(page, ground.column, ground.row);
            assert.match(await page.$eval('#square-ground', p => p.textContent),
                         new RegExp(`: ${ground.name}\\b`));
        }
        setUp = await canvasPixels(page);
        await page.close();
    });

    // The mark on square (column, row) as the layer draws it there: what the layer holds there
    // with the pointer on it, where it holds nothing without (the labels' rows left out, whose
    // text the forecast changes).
    async function markOn(page, column, row, press) {
        await pointAway(page);
        const { rgba: bare } = await layerPixels(page);
        await pointAt(page, column, row);
        const forecast = await page.evaluate((c, r) => window.vellumgard.forecast(c, r),
                                             column, row);
        assert.equal(forecast.press, press, `column ${column}, row ${row}`);
        const { rgba: marked } = await layerPixels(page);
        // A label is a run of some width in a row; the computer's trails, also there after a
        // press, are lines two pixels wide.
        const labelRows = new Set();
        const tag = { right: -1, bottom: -1 };
        let run = 0;
        for (const { x, y, at } of squarePixels(column, row)) {
            run = x > 0 && bare[at + 3] > 0 ? run + 1 : bare[at + 3] > 0 ? 1 : 0;
            if (run >= 8 && y >= square / 2) {
                labelRows.add(y);
            } else if (run >= 8) {
                tag.right = Math.max(tag.right, x);
                tag.bottom = Math.max(tag.bottom, y);
            }
        }
        const pixels = [];
        for (const { x, y, at } of squarePixels(column, row)) {
            const labelled = labelRows.has(y) || (x <= tag.right && y <= tag.bottom);
            pixels.push(labelled ? null : [...marked.subarray(at, at + 4)]);
        }
        return pixels;
    }

    // Where the mark tells from the ground it is laid over, in a vision: a set of the square's
    // pixels (by index), those of the labels' rows left out of both.
    function shows(mark, ground, m) {
        const told = new Set();
        for (const { x, y, at } of squarePixels(ground.column, ground.row)) {
            const i = y * square + x;
            if (!mark[i]) {
                continue;
            }
            const shown = luminance(m, ...over(mark[i], 0, setUp, at));
            const bare = luminance(m, setUp[at], setUp[at + 1], setUp[at + 2]);
            if (contrast(shown, bare) >= tells) {
                told.add(i);
            }
        }
        return told;
    }

    test('of the forecast show on grass and path and differ in shape, in every vision',
         async () => {
        const page = await startBattle(session.browser, session.site.url, atOneToOne);
        await showReach(page, false);
        // Three presses in, Ennet's turn: she gives Brannoc health, moves, or is out of range;
        // twenty in, Brannoc attacks the Bad Guy Leader.
        for (const press of wonBattle.slice(0, 3)) {
            await playPress(page, press);
        }
        const marks = {
            give: await markOn(page, 1, 9, 'give'),
            move: await markOn(page, 3, 8, 'move'),
            refused: await markOn(page, 9, 9, 'notInRange'),
        };
        for (const press of wonBattle.slice(3, 20)) {
            await playPress(page, press);
        }
        marks.attack = await markOn(page, 6, 7, 'attack');
        const kinds = Object.keys(marks);
        for (const [name, m] of Object.entries(visions)) {
            for (const ground of grounds) {
                const seen = Object.fromEntries(kinds.map(k => [k, shows(marks[k], ground, m)]));
                for (const kind of kinds) {
                    // An outline one device pixel and a half wide round the square is some 5 %
                    // of it.
                    assert.ok(seen[kind].size >= 0.04 * square * square,
                              `${name}, on ${ground.name}: the ${kind} mark shows on ` +
                              `${seen[kind].size} pixels`);
                }
                for (const [i, a] of kinds.entries()) {
                    for (const b of kinds.slice(i + 1)) {
                        const apart = [...seen[a]].filter(p => !seen[b].has(p)).length +
                            [...seen[b]].filter(p => !seen[a].has(p)).length;
                        // A shape of its own: a cross, a plus or the dashes are some 40 pixels
                        // of the 3600.
                        console.log(name, ground.name, a, b, apart, seen[a].size, seen[b].size);
                        assert.ok(apart >= 30, `${name}, on ${ground.name}: ${a} and ${b} ` +
                                  `differ in ${apart} pixels`);
                    }
                }
            }
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('of the two sides differ in shape, in every vision', async () => {
        const page = await startBattle(session.browser, session.site.url, atOneToOne);
        await showReach(page, false);
        await pointAway(page);
        const { rgba: layer } = await layerPixels(page);
        // The top left corner of each unit's square, where the side is marked (the Bad Guy
        // Leader has no number there, which tells the Evil Guys from the player's units), laid
        // over the same ground for all: the figures under it differ anyway.
        const units = dumpUnits(await state(page));
        const corner = (column, row) => [...squarePixels(column, row)]
            .filter(({ x, y }) => x < square / 2 && y < square / 4).map(({ at }) => at);
        const corners = new Map(units.map(u => [u, corner(u.x, u.y)]));
        for (const [name, m] of Object.entries(visions)) {
            for (const ground of grounds) {
                const under = corner(ground.column, ground.row);
                const seen = (unit, i) =>
                    luminance(m, ...over(layer, corners.get(unit)[i], setUp, under[i]));
                for (const ours of units.filter(u => u.id <= 5)) {
                    for (const theirs of units.filter(u => u.id > 5)) {
                        let apart = 0;
                        for (let i = 0; i < under.length; ++i) {
                            apart += contrast(seen(ours, i), seen(theirs, i)) >= tells ? 1 : 0;
                        }
                        // The triangle, up or down, is some 25 pixels; the two differ in half.
                        assert.ok(apart >= 12, `${name}, on ${ground.name}: units ${ours.id} ` +
                                  `and ${theirs.id} differ in ${apart} pixels`);
                    }
                }
            }
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
