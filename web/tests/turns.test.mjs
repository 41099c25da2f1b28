// The computer's turns as the page shows them: paced one unit after another and skipped, their
// notices in the log instead of dialogs on request, the whole battle in the log, and the end.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    canvasPixels, dumpUnits, events, layerPixels, playPress, pressBoard, pressToPause,
    readExpected, readScript, runSim, simAvailable, simDumps, simEvents, simPath, startBattle,
    state, useBrowserAndSite, waitIdle,
} from './support.mjs';

const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

const session = useBrowserAndSite();

const isOver = page => page.$eval('#battle-over', over => !over.hidden);
const noticesOf = list => list.filter(e => e.kind === 'notice').map(e => [e.caption, e.text]);
const squareOf = ({ x, y }) => [Math.floor(x / 60), Math.floor(y / 60)];

describe('the computer\'s turns in the log', () => {
    for (const battle of ['win', 'lose']) {
        test(`leave as dialogs only the player's own notices and the end, and the log holds every ` +
             `notice of the ${battle === 'win' ? 'won' : 'lost'} battle in order`, async () => {
            const page = await startBattle(session.browser, session.site.url);
            await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
            let seen = (await events(page)).length;
            for (const press of readScript(`${battle}.script`).filter(c => c.kind !== 'state')) {
                if (await isOver(page)) {
                    break;
                }
                const own = press.kind === 'left' ?
                    (await page.evaluate((c, r) => window.vellumgard.forecast(c, r),
                                         ...squareOf(press))).notices : null;
                await playPress(page, press);
                const all = await events(page);
                const dialogs = noticesOf(all.slice(seen));
                seen = all.length;
                if (own === null) {
                    assert.ok(dialogs.length <= 1 && dialogs.every(([c]) => c === 'Unit Information'),
                              'a right press: its information, where a unit stands');
                    continue;
                }
                const lost = battle === 'lose' && await isOver(page);
                assert.deepEqual(dialogs, lost ? [...own, ['YOU LOSE', 'Game Over']] : own,
                                 `press at ${press.x}, ${press.y}`);
            }
            assert.equal(await isOver(page), true);
            const expected = noticesOf(readExpected(`${battle}.expected`));
            assert.deepEqual(await page.evaluate(() => window.vellumgard.notices()), expected);
            const shown = await page.$$eval('#log li', items => items.map(item =>
                [item.querySelector('.caption').textContent,
                 item.textContent.slice(item.querySelector('.caption').textContent.length + 1)]));
            assert.deepEqual(shown, expected, 'the log panel');
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('are a new player\'s default, and the boxes of the window a setting the page remembers',
         async () => {
        const page = await startBattle(session.browser, session.site.url, { computerTurns: null });
        await page.evaluate(() => localStorage.clear());  // a first visit
        await page.reload();
        await page.evaluate(() => window.vellumgard.ready);
        await page.evaluate(() => window.vellumgard.setPacing(0));
        const checked = () => page.$eval('input[name="computer-turns"]:checked', r => r.value);
        assert.equal(await checked(), 'log', 'in the log, beside the board');
        // The won battle's first fifteen presses: the last ends in the Bad Guy Leader's blow that
        // kills Poldrum, which opens no box.
        const win = readScript('win.script').filter(c => c.kind === 'left');
        const own = [];
        for (const press of win.slice(0, 15)) {
            own.push(...(await page.evaluate((c, r) => window.vellumgard.forecast(c, r),
                                             ...squareOf(press))).notices);
            await playPress(page, press);
        }
        assert.deepEqual(noticesOf(await events(page)), own, 'the player\'s own notices alone');
        const logged = await page.evaluate(() => window.vellumgard.notices());
        assert.deepEqual(logged.slice(-2).map(([caption]) => caption),
                         ['Battle Ensues!', 'Notice of Death'], 'the computer\'s in the log');
        assert.match(logged.at(-2)[1], /^Bad Guy Leader attacks Poldrum/);
        await page.click('input[value="boxes"]');
        await page.reload();
        await page.evaluate(() => window.vellumgard.ready);
        assert.equal(await checked(), 'boxes', 'as the window shows them, once chosen');
        await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
        assert.equal(await checked(), 'log');
        await assert.rejects(page.evaluate(() => window.vellumgard.setComputerTurns('later')));
        await page.close();
    });
});

describe('the computer\'s turns paced', needsSim, () => {
    // Poldrum's move, the won battle's fifth press: all eight computer-side units play then.
    const presses = readScript('win.script').filter(c => c.kind === 'left');
    const handover = presses[4];
    // The pictures the rules draw for the handover, and the battle after it, as the sim has them.
    const rulesPictures = () => {
        const pictures = count => simEvents(runSim(presses.slice(0, count)))
            .filter(e => e.kind === 'redraw').length;
        return pictures(5) - pictures(4);
    };
    const simStateAfter = count => simDumps(runSim([...presses.slice(0, count), { kind: 'state' }]))[0];

    test('show each computer-side unit in turn, marked on the layer, with the battle as it stands',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        for (const press of presses.slice(0, 4)) {
            await playPress(page, press);
        }
        await page.evaluate(() => window.vellumgard.setPacing(150));
        // Each pause as it begins, with the layer as it then is: kept by the page itself, since
        // reading the layer from here can take longer than a pause (in Firefox, over WebDriver
        // BiDi, it does).
        await page.evaluate(() => {
            window.paces = [];
            window.vgKeptLayers = [];
            const layer = document.getElementById('layer');
            new MutationObserver(() => {
                const status = document.getElementById('status');
                if (!status.hidden && window.paces.at(-1)?.text !== status.textContent) {
                    window.paces.push({ text: status.textContent,
                                        busy: document.getElementById('board').hasAttribute('aria-busy'),
                                        dump: window.vellumgard.state() });
                    window.vgKeptLayers.push(
                        layer.getContext('2d').getImageData(0, 0, layer.width, layer.height));
                }
            }).observe(document.getElementById('panels'), { subtree: true, childList: true,
                                                            characterData: true, attributes: true });
        });
        const seen = (await events(page)).length;
        const started = Date.now();
        const shown = await pressToPause(page, handover);
        assert.deepEqual(shown.dialogs, []);
        await waitIdle(page);
        const took = Date.now() - started;
        const paces = await page.evaluate(() => window.paces);

        // Before each of the eight turns, the unit named, the battle as the turns before left it.
        const queue = /queue=([\d,]+)/.exec(simStateAfter(4))[1];
        const computer = queue.split(',').map(Number).filter(id => id > 5);
        const names = ['Bad Guy Leader', 'Evil Guy #2', 'Evil Guy #3', 'Evil Guy #4',
                       'Evil Guy #5', 'Evil Guy #6', 'Evil Guy #7', 'Evil Guy #8'];
        assert.deepEqual(paces.map(p => p.text.split(' acts next')[0]),
                         computer.map(id => names[id - 6]));
        assert.ok(paces.every(p => p.busy), 'busy all along');
        for (const [i, pace] of paces.entries()) {
            const current = Number(/current=(\d+)/.exec(pace.dump)[1]);
            assert.equal(current, computer[i], `the current unit at pause ${i + 1}`);
        }
        assert.ok(took >= 8 * 150, `the pauses took ${took} ms`);

        // One picture more for each pause, and the battle as the sim plays it.
        const pictures = (await events(page)).slice(seen).filter(e => e.kind === 'redraw').length;
        assert.equal(pictures, rulesPictures() + 8);
        assert.equal(await state(page), simStateAfter(5));

        // The acting unit's corner marked: the top right corner of its square, in the marker's
        // yellow, while it is about to act, and not once the computer has played.
        const corner = ({ side, rgba }, unit) => {
            const square = side / 12;
            const x = Math.round((unit.x + 1) * square) - 2;
            const y = Math.round(unit.y * square) + 1;
            return [...rgba.subarray((y * side + x) * 4, (y * side + x) * 4 + 3)];
        };
        const firstActor = dumpUnits(paces[0].dump)[computer[0] - 1];
        assert.deepEqual(corner(await layerPixels(page, { kept: 0 }), firstActor), [0xff, 0xd2, 0x3f]);
        assert.notDeepEqual(corner(await layerPixels(page), firstActor), [0xff, 0xd2, 0x3f]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // A press on the board or any key plays the rest of the computer's turns at once.
    for (const skip of ['a key', 'a press']) {
        test(`are cut short by ${skip}`, async () => {
            const page = await startBattle(session.browser, session.site.url);
            for (const press of presses.slice(0, 4)) {
                await playPress(page, press);
            }
            await page.evaluate(() => window.vellumgard.setPacing(60000));
            const seen = (await events(page)).length;
            assert.equal((await pressToPause(page, handover)).paused, true);
            if (skip === 'a key') {
                await page.keyboard.press('Enter');
            } else {
                await pressBoard(page, 'left', 30, 30);
            }
            await waitIdle(page);
            const pictures = (await events(page)).slice(seen).filter(e => e.kind === 'redraw');
            assert.equal(pictures.length, rulesPictures() + 1, 'one paused picture, then none');
            assert.equal(await state(page), simStateAfter(5));
            // The skipping press went nowhere else: the next press is the battle's own.
            await playPress(page, presses[5]);
            assert.equal(await state(page), simStateAfter(6));
            await page.close();
        });
    }
});

describe('the end', () => {
    test('shows the battle as it ended: the last enemy gone from the picture and the layer',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        const last = presses[44];
        for (const press of presses.slice(0, 44)) {
            await playPress(page, press);
        }
        const before = await canvasPixels(page);
        const layerBefore = await layerPixels(page);
        await playPress(page, last);
        assert.equal(await isOver(page), true);
        const final = await canvasPixels(page);

        // Only the fallen unit's square changed.
        const [column, row] = squareOf(last);
        let changed = 0;
        for (let y = 0; y < 720; ++y) {
            for (let x = 0; x < 720; ++x) {
                const i = (y * 720 + x) * 4;
                if (final.readUInt32BE(i) !== before.readUInt32BE(i)) {
                    assert.deepEqual([Math.floor(x / 60), Math.floor(y / 60)], [column, row],
                                     `pixel ${x}, ${y} changed`);
                    ++changed;
                }
            }
        }
        assert.ok(changed > 500, `the fallen figure's ${changed} pixels are gone`);

        // Its label too: the bottom middle of its square is clear on the layer.
        const labelAt = ({ side, rgba }) => {
            const square = side / 12;
            const x = Math.round((column + 0.5) * square);
            const y = Math.round((row + 1) * square) - 4;
            return rgba[(y * side + x) * 4 + 3];
        };
        assert.ok(labelAt(layerBefore) > 0, 'labelled before');
        assert.equal(labelAt(await layerPixels(page)), 0, 'no label after');
        assert.equal(await page.$eval('#battle-over-line', p => p.textContent),
                     'You won: all eight computer-side units are defeated.');
        assert.equal(await page.evaluate(() => window.vellumgard.forecast(0, 0)), null);
        await page.close();
    });
});
