// What the page tells before a press: the forecast against what the press then does, the enemy
// reach against the rules' range, and the panels' figures against the state dump.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    answerDialog, boardPoint, dumpUnits, events, layerPixels, nextDialogOrIdle, playPress,
    pressToPause, readScript, startBattle, state, useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

const squareOf = ({ x, y }) => [Math.floor(x / 60), Math.floor(y / 60)];
const forecastAt = (page, column, row) =>
    page.evaluate((c, r) => window.vellumgard.forecast(c, r), column, row);
const isOver = page => page.$eval('#battle-over', over => !over.hidden);

describe('the forecast', () => {
    // Plays the rest of a command that paused, answering its dialogs.
    const finish = async page => {
        let seen = (await events(page)).filter(e => e.kind === 'notice').length;
        await page.keyboard.press('x');  // plays the rest at once
        while (await nextDialogOrIdle(page, seen)) {
            seen += 1;
            await answerDialog(page, 'OK');
        }
    };

    // Each press of the won and the lost battle, forecast first: with the computer's notices sent
    // to the log the press's dialogs are its own, and a long pause before the first computer-side
    // turn holds the battle as the player's command left it.
    test('of every press of the won and the lost battle is what the press then shows and does ' +
         'before the computer\'s turns', async () => {
        const kinds = new Set();
        const battles = [
            { battle: 'win', presses: readScript('win.script') },
            { battle: 'lose', presses: readScript('lose.script') },
            // What neither battle presses: an enemy out of reach, and a friend without a gift.
            { battle: 'a start', presses: [{ kind: 'left', x: 390, y: 30 },
                                           { kind: 'left', x: 90, y: 630 }] },
        ];
        for (const { battle, presses } of battles) {
            const page = await startBattle(session.browser, session.site.url, { pacing: 60000 });
            await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
            let paused = 0;
            for (const press of presses.filter(c => c.kind !== 'state')) {
                if (await isOver(page)) {
                    break;
                }
                if (press.kind === 'right') {
                    await playPress(page, press);
                    continue;
                }
                const at = `${battle}: press at ${press.x}, ${press.y}`;
                const forecast = await forecastAt(page, ...squareOf(press));
                kinds.add(forecast.press);
                const unitsBefore = dumpUnits(await state(page));

                const shown = await pressToPause(page, press);
                assert.deepEqual(shown.dialogs, forecast.notices, at);
                const unitsAfter = dumpUnits(await state(page));
                const changed = unitsAfter
                    .filter((u, i) => ['hp', 'x', 'y'].some(k => u[k] !== unitsBefore[i][k]))
                    .map(({ id, hp, x, y }) => ({ id, hp, x, y }));
                assert.deepEqual(changed, forecast.units, at);
                assert.equal(await isOver(page), forecast.won, at);
                assert.equal(await forecastAt(page, 0, 0) === null, shown.paused || forecast.won,
                             `${at}: no forecast while the computer plays or after the end, else one`);
                if (shown.paused) {
                    ++paused;
                    await finish(page);
                }
            }
            if (battle !== 'a start') {
                assert.equal(await isOver(page), true, `the ${battle} battle is over`);
                assert.ok(paused > 10, `the computer's turns followed ${paused} presses`);
            }
            assert.deepEqual(page.errors, []);
            await page.close();
        }
        assert.deepEqual([...kinds].sort(), ['attack', 'cannotMove', 'enemyOutOfReach', 'give',
                                             'move', 'moveEngaged', 'notInRange', 'pass', 'wait']);
    });

    test('is null off the play area, and takes nothing from the battle', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const dump = await state(page);
        for (const [column, row] of [[-1, 0], [0, 12], [12, 3], [0, 0], [0, 10], [6, 0]]) {
            const forecast = await forecastAt(page, column, row);
            assert.equal(forecast === null, column < 0 || column > 11 || row < 0 || row > 11,
                         `${column}, ${row}`);
        }
        assert.deepEqual(await forecastAt(page, 0, 10), {
            press: 'wait', notices: [], units: [], won: false, next: 2, struckBy: [],
            pushBlocked: null, counterFloor: null,
            changes: [{ id: 1, before: { hp: 120, attack: 60, defense: 25, movement: 26, moves: 2,
                                         charge: 0, x: 0, y: 10 },
                        after: { hp: 120, attack: 60, defense: 25, movement: 26, moves: 2,
                                 charge: 1, x: 0, y: 10 } }],
        });
        assert.equal(await state(page), dump);
        assert.deepEqual(await page.evaluate(() => window.vgEvents.length), 1, 'no picture, no dialog');
        await page.close();
    });

    test('is told in the panel while the pointer rests on a square', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const cases = [
            { square: [0, 9], lines: ['Brannoc moves here.', 'Ends Brannoc\'s turn; Ulmi\'s turn next.'] },
            { square: [0, 10], lines: ['Brannoc waits.', 'Brannoc: Charge 0 \u2192 1',
                                       'Ends Brannoc\'s turn; Ulmi\'s turn next.'] },
            { square: [1, 10], lines: ['Brannoc cannot give health: nothing happens.',
                                       'Ends Brannoc\'s turn; Ulmi\'s turn next.'] },
            { square: [6, 0], lines: ['Refused with \u201cOut of Range!\u201d (BOO); Brannoc keeps the turn.'] },
        ];
        for (const { square, lines } of cases) {
            const point = await boardPoint(page, square[0] * 60 + 30, square[1] * 60 + 30);
            await page.mouse.move(point.x, point.y);
            const shown = await page.$$eval('#forecast-lines li', items => items.map(i => i.textContent));
            assert.deepEqual(shown, lines, String(square));
        }
        await page.close();
    });

    // In the won battle Brannoc's blows on Evil Guy #6 and #5 cannot push them: the panel and the
    // live region's sentence say what stops each push and how much more it costs the defender.
    test('says what stops a Push Back and the damage it adds', async () => {
        const page = await startBattle(session.browser, session.site.url,
                                       { width: 1280, height: 800 });
        await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
        const commands = readScript('win.script').filter(c => c.kind !== 'state');
        const blocked = {
            25: 'Push Back: Evil Guy #6 cannot be pushed, with Bad Guy Leader behind, and takes ' +
                '45 more damage.',
            29: 'Push Back: Evil Guy #5 cannot be pushed, with the water behind, and takes ' +
                '30 more damage.',
        };
        for (const [i, command] of commands.slice(0, 30).entries()) {
            if (blocked[i]) {
                const [column, row] = squareOf(command);
                const forecast = await forecastAt(page, column, row);
                const point = await boardPoint(page, command.x, command.y);
                await page.mouse.move(point.x, point.y);
                const shown = await page.$$eval('#forecast-lines li.note',
                                                items => items.map(i => i.textContent));
                assert.deepEqual(shown, [blocked[i]], JSON.stringify(forecast));
                const defender = forecast.changes.find(c => c.id === forecast.pushBlocked.id);
                const blow = Number(/for (\d+) points/.exec(forecast.notices[0][1])[1]);
                assert.equal(defender.after.hp,
                             defender.before.hp - blow - forecast.pushBlocked.extra);
                assert.equal(forecast.pushBlocked.extra, Math.trunc(blow / 2));
            }
            await playPress(page, command);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

// Where the pointer rests, each unit whose hit points the press would change shows the outcome
// on its label; every other label stays as it is.
describe('the labels', () => {
    // The squares whose pixels on the layer differ between two pictures of it, but for the pointed
    // one (its outline) and its neighbours in the row, into which its own label reaches where it
    // shows a change.
    const changedSquares = (a, b, [column, row]) => {
        const squares = new Set();
        for (let i = 0; i < a.rgba.length; i += 4) {
            if (a.rgba.readUInt32LE(i) !== b.rgba.readUInt32LE(i)) {
                const pixel = i / 4;
                const x = Math.floor((pixel % a.side) * 12 / a.side);
                const y = Math.floor(Math.floor(pixel / a.side) * 12 / a.side);
                if (y !== row || Math.abs(x - column) > 1) {
                    squares.add(`${x},${y}`);
                }
            }
        }
        return [...squares].sort();
    };
    // A pointer on a computer-side unit would show its reach as well: on none here.
    const cases = [
        { name: 'a plain move changes none, the moving unit\'s included', presses: 0,
          square: [0, 9], press: 'move', changed: [] },
        { name: 'health given changes the giver\'s', presses: 3, square: [1, 9], press: 'give',
          changed: ['3,10'] },
    ];
    for (const { name, presses, square, press, changed } of cases) {
        test(name, async () => {
            const page = await startBattle(session.browser, session.site.url);
            for (const command of readScript('win.script').filter(c => c.kind === 'left')
                .slice(0, presses)) {
                await playPress(page, command);
            }
            assert.equal((await forecastAt(page, ...square)).press, press);
            const corner = await boardPoint(page, 0, 0);
            await page.mouse.move(Math.max(0, corner.x - 20), Math.max(0, corner.y - 20));
            const away = await layerPixels(page);
            const point = await boardPoint(page, square[0] * 60 + 30, square[1] * 60 + 30);
            await page.mouse.move(point.x, point.y);
            assert.deepEqual(changedSquares(away, await layerPixels(page), square), changed);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('the enemy reach', () => {
    // Every square of the play area at a distance of 1 to moves + 1 from the unit.
    const rulesRange = unit => {
        const squares = [];
        for (let x = 0; x < 12; ++x) {
            for (let y = 0; y < 12; ++y) {
                const d = Math.abs(x - unit.x) + Math.abs(y - unit.y);
                if (d >= 1 && d <= Math.trunc(unit.movement / 10) + 1) {
                    squares.push([x, y]);
                }
            }
        }
        return squares;
    };
    const reachAt = (page, x, y) => page.evaluate((c, r) => window.vellumgard.reach(c, r), x, y);
    const sorted = squares => [...squares].sort((a, b) => a[0] - b[0] || a[1] - b[1]);

    test('of each computer-side unit is the rules\' range and one blow, as the battle goes on',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        for (const played of [0, 5, 10, 20]) {
            while (presses.length > 45 - played) {
                await playPress(page, presses.shift());
            }
            for (const unit of dumpUnits(await state(page))) {
                if (unit.hp <= 0) {
                    continue;
                }
                const reach = await reachAt(page, unit.x, unit.y);
                assert.deepEqual(sorted(reach), unit.id > 5 ? rulesRange(unit) : [],
                                 `unit ${unit.id} after ${played} presses`);
            }
            assert.deepEqual(await reachAt(page, 5, 5), [], 'an empty square');
        }
        await page.close();
    });

    // Where the layer tints a square: its middle, away from the labels and the outlines.
    const tinted = ({ side, rgba }, column, row) => {
        const square = side / 12;
        const x = Math.floor((column + 0.5) * square);
        const y = Math.floor((row + 0.4) * square);
        return rgba[(y * side + x) * 4 + 3] > 0;
    };
    const tintedSquares = async page => {
        const pixels = await layerPixels(page);
        const squares = [];
        for (let x = 0; x < 12; ++x) {
            for (let y = 0; y < 12; ++y) {
                if (tinted(pixels, x, y)) {
                    squares.push([x, y]);
                }
            }
        }
        return squares;
    };

    test('shows on the layer: a computer-side unit\'s own under the pointer, all of them with ' +
         'the setting, which the page remembers', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const units = dumpUnits(await state(page));
        const isUnit = ([x, y]) => units.some(u => u.x === x && u.y === y);
        // Off the board, up and left of it, yet in the viewport: WebDriver BiDi (Firefox) moves
        // the pointer nowhere else.
        const corner = await boardPoint(page, 0, 0);
        const away = { x: Math.max(0, corner.x - 20), y: Math.max(0, corner.y - 20) };
        await page.mouse.move(away.x, away.y);
        assert.deepEqual(await tintedSquares(page), [], 'nothing marked as the battle begins');

        const leader = units.find(u => u.id === 6);
        const over = await boardPoint(page, leader.x * 60 + 30, leader.y * 60 + 30);
        await page.mouse.move(over.x, over.y);
        // A unit's own square and those with a unit on them carry labels in the middle too.
        const withoutUnits = squares => squares.filter(s => !isUnit(s));
        assert.deepEqual(withoutUnits(await tintedSquares(page)),
                         withoutUnits(sorted(rulesRange(leader))).filter(s => String(s) !== '6,0'));

        await page.mouse.move(away.x, away.y);
        await page.click('#show-reach');
        const all = new Map();
        for (const unit of units.filter(u => u.id > 5)) {
            for (const square of rulesRange(unit)) {
                all.set(String(square), square);
            }
        }
        const expected = withoutUnits(sorted([...all.values()]));
        assert.deepEqual(withoutUnits(await tintedSquares(page)), expected);

        await page.reload();
        await page.evaluate(() => window.vellumgard.ready);
        assert.equal(await page.$eval('#show-reach', box => box.checked), true, 'remembered');
        assert.deepEqual(withoutUnits(await tintedSquares(page)), expected);
        await page.click('#show-reach');
        assert.deepEqual(await tintedSquares(page), []);
        await page.close();
    });
});

describe('the panels', () => {
    const figuresOf = (page, list) => page.$$eval(`${list} dd`, items =>
        Object.fromEntries(items.map(i => [i.dataset.figure, i.textContent])));
    const skills = { 1: 'Push Back', 2: 'None', 3: 'Counter Attack', 4: 'Regen/Healing, gives health',
                     5: 'Stat Sap' };
    const expectedFigures = unit => ({
        hp: String(unit.hp), attack: String(unit.attack), defense: String(unit.defense),
        moves: String(Math.trunc(unit.movement / 10)), charge: String(unit.charge),
        skill: skills[unit.id] ?? 'None',
    });

    test('show the current unit\'s and the pointed unit\'s figures as the state dump has them',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        const presses = readScript('win.script').filter(c => c.kind === 'left').slice(0, 14);
        for (const [i, press] of presses.entries()) {
            await playPress(page, press);
            const dump = await state(page);
            const current = Number(/current=(\d+)/.exec(dump)[1]);
            const units = dumpUnits(dump);
            const unit = units[current - 1];
            assert.deepEqual(await figuresOf(page, '#current-figures'), expectedFigures(unit),
                             `after press ${i + 1}`);
            assert.equal(await page.$eval('#current-heading', h => h.textContent),
                         `${['Brannoc', 'Ulmi', 'Vashel', 'Ennet', 'Poldrum'][current - 1]}'s turn`);
            const queue = /queue=([\d,]+)/.exec(dump)[1].split(',').map(Number);
            assert.deepEqual(await page.$$eval('#turn-order li', items => items.length), queue.length);

            // The unit that pressed: its figures when the pointer rests on it.
            const pointed = units.find(u => u.hp > 0 && u.x === Math.floor(press.x / 60) &&
                                            u.y === Math.floor(press.y / 60));
            if (pointed) {
                const point = await boardPoint(page, press.x, press.y);
                await page.mouse.move(point.x, point.y);
                assert.deepEqual(await figuresOf(page, '#square-figures'), expectedFigures(pointed),
                                 `unit ${pointed.id} under the pointer after press ${i + 1}`);
            }
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
