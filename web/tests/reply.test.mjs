// The computer's reply told before a press: vellumgard.reply() against what the whole press then
// shows (every dialog, the computer's included) and does (the units, the end, whose turn is next).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    dumpUnits, events, playPress, pressToPause, readScript, startBattle, state,
    useBrowserAndSite,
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
