// The computer's reply told before a press: vellumgard.reply() against what the whole press then
// shows (every dialog, the computer's included) and does (the units, the end, whose turn is next).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    cursor, hear, said, startKeyboardBattle, tabToBoard, walkCursor,
} from './keyboard-support.mjs';
import {
    boardPoint, canvasPixels, dumpUnits, events, layerPixels, playPress, pressToPause, readScript,
    startBattle, state, useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

const squareOf = ({ x, y }) => [Math.floor(x / 60), Math.floor(y / 60)];
const replyAt = (page, column, row) =>
    page.evaluate((c, r) => window.vellumgard.reply(c, r), column, row);
const isOver = page => page.$eval('#battle-over', over => !over.hidden);
const counters = dump => Object.fromEntries(dump.split('\n')[0].split('\t').slice(1)
    .map(field => field.split('=')).map(([name, value]) => [name, value]));

describe('the reply', () => {
    test('to every left press of the won and the lost battle is what the press then shows and ' +
         'does', async () => {
        for (const battle of ['win', 'lose']) {
            const page = await startBattle(session.browser, session.site.url);
            let walks = 0, strikes = 0, struck = 0;
            for (const press of readScript(`${battle}.script`).filter(c => c.kind !== 'state')) {
                if (await isOver(page)) {
                    break;
                }
                if (press.kind === 'right') {
                    await playPress(page, press);
                    continue;
                }
                const at = `${battle}: press at ${press.x}, ${press.y}`;
                const dumpBefore = await state(page);
                const reply = await replyAt(page, ...squareOf(press));
                const forecast = await page.evaluate((c, r) => window.vellumgard.forecast(c, r),
                                                     ...squareOf(press));
                assert.equal(await state(page), dumpBefore, `${at}: asking changed the battle`);
                const unitsBefore = dumpUnits(dumpBefore);
                const seen = (await events(page)).length;

                await playPress(page, press);
                const shown = (await events(page)).slice(seen).filter(e => e.kind === 'notice')
                    .map(({ caption, text }) => [caption, text]);
                assert.deepEqual(reply.notices, shown, at);
                const dumpAfter = await state(page);
                const unitsAfter = dumpUnits(dumpAfter);
                const changed = unitsAfter
                    .filter((u, i) => ['hp', 'x', 'y'].some(k => u[k] !== unitsBefore[i][k]))
                    .map(({ id, hp, x, y }) => ({ id, hp, x, y }));
                assert.deepEqual(reply.units, changed, at);
                const over = await isOver(page);
                const { current, enemies, players } = counters(dumpAfter);
                assert.equal(reply.won, over && enemies === '0', at);
                assert.equal(reply.lost, over && players === '0', at);
                assert.equal(reply.next, over ? null : Number(current), at);

                // Each computer-side unit's walk goes square by square from where it stood to
                // where the press leaves it; one "Battle Ensues!" of the computer's for each blow.
                for (const turn of reply.turns) {
                    let square = [unitsBefore[turn.id - 1].x, unitsBefore[turn.id - 1].y];
                    for (const step of turn.walk) {
                        assert.equal(Math.abs(step[0] - square[0]) + Math.abs(step[1] - square[1]),
                                     1, `${at}: unit ${turn.id} walks ${JSON.stringify(turn.walk)}`);
                        square = step;
                    }
                    assert.deepEqual(square, [unitsAfter[turn.id - 1].x, unitsAfter[turn.id - 1].y],
                                     `${at}: unit ${turn.id}`);
                    walks += turn.walk.length > 0 ? 1 : 0;
                    strikes += turn.target === null ? 0 : 1;
                }
                // The forecast's one word on the computer's turns: who strikes the unit in them.
                const pressed = Number(counters(dumpBefore).current);
                assert.deepEqual(forecast.struckBy,
                                 reply.turns.filter(t => t.target === pressed).map(t => t.id), at);
                struck += forecast.struckBy.length;
                const blows = shown.filter(([caption]) => caption === 'Battle Ensues!');
                const struckTurns = reply.turns.filter(t => t.target !== null);
                assert.equal(blows.length, struckTurns.length +
                             (forecast.press === 'attack' ? 1 : 0), at);
                // Each blow's hit points: from those the press left the unit with, down by the
                // damage its box tells (the computer's units have no Push Back here), to those
                // the press leaves it with after its last blow.
                const hp = new Map(unitsBefore.map(u => [u.id, u.hp]));
                for (const { id, hp: after } of forecast.units) {
                    hp.set(id, after);
                }
                blows.slice(blows.length - struckTurns.length).forEach(([, text], i) => {
                    const { target, targetHp } = struckTurns[i];
                    const damage = Number(/ for (-?\d+) points of damage!$/.exec(text)[1]);
                    assert.deepEqual(targetHp, [hp.get(target), hp.get(target) - damage],
                                     `${at}: ${text}`);
                    hp.set(target, targetHp[1]);
                });
                for (const { target } of struckTurns) {
                    assert.equal(hp.get(target), unitsAfter[target - 1].hp, `${at}: ${target}`);
                }
            }
            assert.equal(await isOver(page), true, `the ${battle} battle is over`);
            assert.equal(await replyAt(page, 0, 0), null, 'no reply once the battle is over');
            assert.ok(walks > 0 && strikes > 0 && struck > 0,
                      `${battle}: ${walks} walks, ${strikes} blows, ${struck} on the pressed unit`);
            assert.deepEqual(page.errors, []);
            await page.close();
        }
    });

    test('is null where the forecast is, and shaped as documented', async () => {
        const page = await startBattle(session.browser, session.site.url, { pacing: 60000 });
        for (const [column, row] of [[-1, 0], [0, 12], [12, 3], [0, 0], [0, 10]]) {
            assert.equal(await replyAt(page, column, row) === null,
                         await page.evaluate((c, r) => window.vellumgard.forecast(c, r), column,
                                             row) === null, `${column}, ${row}`);
        }
        assert.equal(await replyAt(page, 12, 3), null);
        // The first four of the five wait, which hands no turn to the computer and changes only
        // their charge.
        for (let column = 0; column < 4; ++column) {
            const reply = await replyAt(page, column, 10);
            assert.deepEqual(reply, { notices: [], units: [], turns: [], won: false,
                                      lost: false, next: column + 2 }, `unit ${column + 1}`);
            assert.equal((await pressToPause(page, { kind: 'left', x: column * 60 + 30, y: 630 }))
                .paused, false);
        }
        // The fifth's wait: then the eight computer-side units play in the queue's order, columns
        // first toward the nearest of the five; 7 and 8 find both their ways blocked by others.
        const reply = await replyAt(page, 4, 10);
        assert.deepEqual(Object.keys(reply), ['notices', 'units', 'turns', 'won', 'lost', 'next']);
        assert.deepEqual(reply.turns, [
            { id: 6, walk: [[5, 0], [5, 1]], target: null, targetHp: null },
            { id: 7, walk: [], target: null, targetHp: null },
            { id: 8, walk: [], target: null, targetHp: null },
            { id: 9, walk: [[10, 1], [10, 2]], target: null, targetHp: null },
            { id: 10, walk: [[7, 1], [6, 1]], target: null, targetHp: null },
            { id: 11, walk: [[8, 1], [7, 1]], target: null, targetHp: null },
            { id: 12, walk: [[6, 0], [5, 0]], target: null, targetHp: null },
            { id: 13, walk: [[7, 2], [6, 2]], target: null, targetHp: null },
        ]);
        assert.deepEqual(reply.notices, []);
        assert.equal(reply.units.length, 6, 'the six that walk');
        assert.equal(reply.next, 1);
        // While its turns are paced, no reply.
        assert.equal((await pressToPause(page, { kind: 'left', x: 270, y: 630 })).paused, true);
        assert.equal(await replyAt(page, 0, 0), null, 'no reply while the computer plays');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

// Fourteen presses into the won battle Poldrum may move to column 6, row 7, where the Bad Guy
// Leader walks up and strikes him down; five more computer-side units walk after him.
describe('the page shows the reply', () => {
    const toPoldrumsMove = async page => {
        for (const press of readScript('win.script').filter(c => c.kind === 'left')
            .slice(0, 14)) {
            await playPress(page, press);
        }
    };
    const target = [6, 7];
    const warned = 'Poldrum moves here, and ends in reach of the Bad Guy Leader.';
    const walks = [
        'Evil Guy #3 walks to column 6, row 1.', 'Evil Guy #5 walks to column 6, row 4.',
        'Evil Guy #6 walks to column 6, row 3.', 'Evil Guy #7 walks to column 6, row 0.',
        'Evil Guy #8 walks to column 7, row 3.',
    ];
    const thenLines = [
        'Bad Guy Leader walks to column 6, row 6 and attacks Poldrum: 80 \u2192 -2, and ' +
            'Poldrum falls.', ...walks, "Brannoc's turn next.",
    ].map(line => `Then: ${line}`);
    const forecastLines = page => page.$$eval('#forecast-lines li', items =>
        items.map(item => [item.className, item.textContent]));
    const lineTexts = async (page, kind) =>
        (await forecastLines(page)).filter(([className]) => className === kind)
            .map(([, text]) => text);
    // The squares of the layer whose pixels differ between two pictures of it.
    const changedSquares = (a, b) => {
        const squares = new Set();
        for (let i = 0; i < a.rgba.length; i += 4) {
            if (a.rgba.readUInt32LE(i) !== b.rgba.readUInt32LE(i)) {
                const pixel = i / 4;
                squares.add(String([Math.floor((pixel % a.side) * 12 / a.side),
                                    Math.floor(Math.floor(pixel / a.side) * 12 / a.side)]));
            }
        }
        return [...squares].sort();
    };
    const setReply = (page, on) => page.$eval('#show-reply', (box, on) => {
        if (box.checked !== on) {
            box.click();  // as the player's click, but the pointer stays on the board
        }
    }, on);

    test('with the setting, off by default and remembered: the panel\'s Then: lines and the ' +
         'walks and blows on the layer, the board untouched; the press then does what it said, ' +
         'through the layer', async () => {
        const page = await startBattle(session.browser, session.site.url);
        await toPoldrumsMove(page);
        assert.equal(await page.$eval('#show-reply', box => box.checked), false, 'off at first');
        const point = await boardPoint(page, target[0] * 60 + 30, target[1] * 60 + 30);
        await page.mouse.move(point.x, point.y);
        // The forecast's warning is there without the setting; the reply is not.
        assert.equal((await forecastLines(page))[0][1], warned);
        assert.deepEqual(await lineTexts(page, 'then'), []);
        const board = await canvasPixels(page);
        const off = await layerPixels(page);

        await setReply(page, true);
        assert.deepEqual(await lineTexts(page, 'then'), thenLines);
        assert.equal((await forecastLines(page)).at(-1)[1], thenLines.at(-1), 'after the forecast');
        // The layer marks every square of each walk, from where the unit stands, the square each
        // blow falls on and the hit points it leaves there; nothing else, and never the board.
        const reply = await page.evaluate((c, r) => window.vellumgard.reply(c, r), ...target);
        const units = dumpUnits(await state(page));
        const marked = new Set([String(target)]);
        for (const { id, walk } of reply.turns.filter(t => t.walk.length)) {
            for (const square of [[units[id - 1].x, units[id - 1].y], ...walk]) {
                marked.add(String(square));
            }
        }
        const on = await layerPixels(page);
        assert.deepEqual(changedSquares(off, on), [...marked].sort());
        assert.deepEqual(await canvasPixels(page), board, 'the board\'s picture is its own');

        await page.reload();
        await page.evaluate(() => window.vellumgard.ready);
        assert.equal(await page.$eval('#show-reply', box => box.checked), true, 'remembered');
        await page.mouse.move(point.x + 1, point.y);
        await page.mouse.move(point.x, point.y);
        assert.deepEqual(await lineTexts(page, 'then'), thenLines);
        assert.deepEqual(changedSquares(on, await layerPixels(page)), []);

        // The press itself, on the square the reply is drawn over, goes through the layer to the
        // board and does what the reply said.
        const elementThere = await page.evaluate(({ x, y }) =>
            document.elementFromPoint(x, y)?.id, point);
        assert.equal(elementThere, 'board');
        await playPress(page, { kind: 'left', x: target[0] * 60 + 30, y: target[1] * 60 + 30 });
        const after = dumpUnits(await state(page));
        for (const { id, hp, x, y } of reply.units) {
            assert.deepEqual([after[id - 1].hp, after[id - 1].x, after[id - 1].y], [hp, x, y],
                             `unit ${id}`);
        }

        await setReply(page, false);
        await page.mouse.move(point.x + 1, point.y);
        assert.deepEqual(await lineTexts(page, 'then'), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('the live region reads the reply after the forecast\'s sentence', async () => {
        const page = await startKeyboardBattle(session.browser, session.site.url);
        await toPoldrumsMove(page);
        await tabToBoard(page);
        let from = (await said(page)).length;
        await walkCursor(page, target);
        assert.deepEqual(await cursor(page), { x: target[0], y: target[1] });
        const square = 'Column 6, row 7: path, lit: Poldrum can move here, and ends in reach of ' +
            'the Bad Guy Leader';
        await hear(page, square, from);

        await setReply(page, true);
        await page.keyboard.press('ArrowUp');
        from = (await said(page)).length;
        await page.keyboard.press('ArrowDown');
        await hear(page, `${square}. Then: Bad Guy Leader walks to column 6, row 6 and attacks ` +
                   `Poldrum, 80 to -2 hit points, and Poldrum falls. ${walks.join(' ')} ` +
                   "Brannoc's turn next.", from);
        assert.deepEqual(await lineTexts(page, 'then'), thenLines, 'the panel under the cursor');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
