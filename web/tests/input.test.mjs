// Presses, dialogs and the Exit command, each against the sim's output for the same presses.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, test } from 'node:test';

import {
    answerDialog, boardPoint, canvasPixels, dialogOpen, events, nextDialogOrIdle, openPage,
    playCommand, playPress, pressBoard, readScript, runSim, serveSite, simAvailable, simDumps,
    simEvents, simPath, startBattle, state, useBrowserAndSite, wholePointer,
} from './support.mjs';

const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

const session = useBrowserAndSite();

const left = (x, y) => ({ kind: 'left', x, y });
const right = (x, y) => ({ kind: 'right', x, y });
const brannoc = [30, 630];     // unit 1, current as the battle starts
const aboveBrannoc = [30, 570];  // a lit square: his move
const leader = [390, 30];      // unit 6, "Bad Guy Leader"
const emptySquare = [330, 330];

// The page's events after the first picture, and the sim's for the same presses.
const pressEvents = async page => (await events(page)).slice(1);
const simPressEvents = commands => simEvents(runSim(commands));
const simState = commands => simDumps(runSim([...commands, { kind: 'state' }])).at(-1);

async function playAll(page, commands) {
    for (const command of commands) {
        await playPress(page, command);
    }
}

describe('presses against the sim', needsSim, () => {
    test('the state after each of the won battle\'s first presses is the sim\'s', async () => {
        const presses = readScript('win.script').filter(c => c.kind === 'left').slice(0, 12);
        const expected = simDumps(runSim(presses.flatMap(p => [p, { kind: 'state' }])));
        const page = await startBattle(session.browser, session.site.url);
        assert.equal(await state(page), simState([]));
        for (const [i, press] of presses.entries()) {
            await playPress(page, press);
            assert.equal(await state(page), expected[i], `after press ${i + 1}`);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('presses and commands during a dialog never reach the battle; state() answers then, ' +
         'live, and the battle goes on', async () => {
        // Up to the first attack by the computer, deep in the enemy phase of a press.
        const script = readScript('win.script');
        let presses = 1;
        while (!simPressEvents(script.slice(0, presses)).some(e => e.caption === 'Battle Ensues!')) {
            ++presses;
        }
        const commands = script.slice(0, presses);
        const page = await startBattle(session.browser, session.site.url);
        const stray = [
            () => pressBoard(page, 'left', ...aboveBrannoc),
            () => pressBoard(page, 'right', ...leader),
            () => pressBoard(page, 'left', ...brannoc),
            // Past the dialog's inertness: straight onto the canvas and the menu item.
            () => page.$eval('#board', canvas => {
                for (const button of [0, 2]) {
                    canvas.dispatchEvent(new MouseEvent('mousedown', {
                        bubbles: true, button, detail: 1, clientX: canvas.getBoundingClientRect().left + 30,
                        clientY: canvas.getBoundingClientRect().top + 570,
                    }));
                }
            }),
            () => page.$eval('#exit-command', item => item.click()),
        ];
        const dumpsDuringDialogs = [];
        for (const command of commands) {
            let seen = (await events(page)).filter(e => e.kind === 'notice').length;
            await pressBoard(page, command.kind, command.x, command.y);
            while (await nextDialogOrIdle(page, seen)) {
                seen += 1;
                for (const press of stray) {
                    await press();
                }
                assert.equal(await dialogOpen(page), true);
                const notices = (await events(page)).filter(e => e.kind === 'notice');
                assert.equal(notices.length, seen, 'no other dialog opened');
                dumpsDuringDialogs.push({ caption: notices.at(-1).caption, dump: await state(page) });
                await answerDialog(page, 'OK');
            }
        }
        assert.deepEqual(await pressEvents(page), simPressEvents(commands));
        assert.equal(await state(page), simState(commands));

        assert.ok(dumpsDuringDialogs.length >= 2);
        for (const { dump } of dumpsDuringDialogs) {
            assert.match(dump, /^state\tcurrent=\d+\t.*\n(unit\t.*\n){13}marks\t.*\noccupants\t.*\n$/);
        }
        // The dump at the computer's attack is the battle in the middle of that press: the
        // attacker is the current unit, which no dump between presses ever shows.
        const attack = dumpsDuringDialogs.find(d => d.caption === 'Battle Ensues!');
        assert.match(attack.dump, /^state\tcurrent=(\d+)\t/);
        assert.ok(Number(attack.dump.match(/^state\tcurrent=(\d+)/)[1]) > 5);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // The window takes a double click's second press as a double-click message, which nothing
    // handles; a third press starts a new pair.
    const doubleClicks = [
        { name: 'a left double click acts once', button: 'left', at: brannoc, count: 2,
          sim: [left(...brannoc)] },
        { name: 'a left triple click acts twice', button: 'left', at: brannoc, count: 3,
          sim: [left(...brannoc), left(...brannoc)] },
        { name: 'a right double click on an empty square redraws once', button: 'right',
          at: emptySquare, count: 2, sim: [right(...emptySquare)] },
    ];
    for (const c of doubleClicks) {
        test(c.name, async () => {
            const page = await startBattle(session.browser, session.site.url);
            const point = await boardPoint(page, ...c.at);
            await playCommand(page, () => page.mouse.click(point.x, point.y,
                                                          { button: c.button, count: c.count }));
            assert.deepEqual(await pressEvents(page), simPressEvents(c.sim));
            assert.equal(await state(page), simState(c.sim));
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('presses spaced as separate clicks all act', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const presses = [left(...brannoc), left(...brannoc), left(...brannoc)];
        await playAll(page, presses);
        assert.equal(await state(page), simState(presses));
        await page.close();
    });

    test('a right press shows the unit\'s information and changes nothing', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const before = { dump: await state(page), picture: await canvasPixels(page) };
        const presses = [right(...brannoc), right(...leader), right(...emptySquare)];
        await playAll(page, presses);
        const shown = await pressEvents(page);
        assert.deepEqual(shown, simPressEvents(presses));
        assert.deepEqual(shown.filter(e => e.kind === 'notice').map(e => e.caption),
                         ['Unit Information', 'Unit Information']);
        assert.match(shown[0].text, /^Player Name: Brannoc, HP: 120,/);
        assert.equal(await state(page), before.dump);
        assert.ok((await canvasPixels(page)).equals(before.picture));
        await page.close();
    });

    test('the squares of column 11 and row 11 take presses like any other', async () => {
        const presses = [left(690, 30), left(30, 690), left(719, 719), right(719, 0)];
        const page = await startBattle(session.browser, session.site.url);
        await playAll(page, presses);
        const shown = await pressEvents(page);
        assert.deepEqual(shown, simPressEvents(presses));
        assert.equal(shown.filter(e => e.caption === 'NO').length, 3, 'Out of range, three times');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // The board pixel under the pointer, whatever the board's size on screen: the leader's
    // square begins at pixel 360. A pointer on whole CSS pixels (Firefox) reaches some of these
    // board pixels at some sizes only on their square's nearest whole CSS pixel, said in the
    // test's output.
    const scales = [
        { width: 1000, height: 860, scale: 1 },
        { width: 1600, height: 1600, scale: 1 },
        { width: 900, height: 800, scale: 1.25 },
        { width: 360, height: 640, scale: 1 },
    ];
    for (const viewport of scales) {
        test(`presses map to board pixels on a ${viewport.width} x ${viewport.height} ` +
             `viewport at ${viewport.scale} device pixels per CSS pixel`, async t => {
            const page = await startBattle(session.browser, session.site.url, viewport);
            const presses = [right(360, 0), right(359, 59), right(419, 59), right(420, 0)];
            for (const { x, y } of presses) {
                if (!(await boardPoint(page, x, y)).exact) {
                    t.diagnostic(`board pixel (${x}, ${y}) holds no whole CSS pixel: pressed ` +
                                 'on the nearest of its square');
                }
            }
            await playAll(page, presses);
            assert.deepEqual(await pressEvents(page), simPressEvents(presses));
            await page.close();
        });
    }

    // A finger down, then moved to each point in turn, `ms` milliseconds apart, then lifted.
    async function slide(page, points, ms = 50) {
        await page.touchscreen.touchStart(points[0].x, points[0].y);
        for (const point of points.slice(1)) {
            await sleep(ms);
            await page.touchscreen.touchMove(point.x, point.y);
        }
        await sleep(ms);
        await page.touchscreen.touchEnd();
    }
    // The square's panel: its ground line, and whether it shows a forecast.
    const squareShown = page => page.$eval('#square-info', info => info.hidden ? null :
        [info.querySelector('#square-ground').textContent,
         !info.querySelector('#forecast').hidden]);
    const columnRow = (column, row) => new RegExp(`^\\D*${column}\\D+${row}\\D`);
    const phone = { width: 390, height: 844, scale: 2, touch: true };

    test('on a touch screen a tap is a left press, and the unit\'s box is the square panel\'s ' +
         'button', async () => {
        const page = await startBattle(session.browser, session.site.url, phone);
        const tap = await boardPoint(page, ...aboveBrannoc);
        await playCommand(page, () => page.touchscreen.tap(tap.x, tap.y));
        const held = await boardPoint(page, ...leader);
        await page.touchscreen.touchStart(held.x, held.y);
        await sleep(700);
        assert.equal(await dialogOpen(page), false, 'a long press where a forecast is shown');
        const [ground, forecast] = await squareShown(page);
        assert.ok(columnRow(6, 0).test(ground) && forecast, 'the forecast, still in view');
        // Lifted, the finger presses the Leader's square; its box answered, the panel shows the
        // square still, with its unit's button.
        await playCommand(page, () => page.touchscreen.touchEnd());
        await playCommand(page, () => page.click('#square-unit-information'));
        const presses = [left(...aboveBrannoc), left(...leader), right(...leader)];
        assert.deepEqual(await pressEvents(page), simPressEvents(presses));
        assert.equal(await state(page), simState(presses));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('a finger held shows the square under it, follows it, and presses where it lifts',
         async () => {
        const page = await startBattle(session.browser, session.site.url, phone);
        const [from, to] = [await boardPoint(page, ...brannoc),
                            await boardPoint(page, ...aboveBrannoc)];
        await page.touchscreen.touchStart(from.x, from.y);
        const [ground, forecast] = await squareShown(page);
        assert.ok(columnRow(0, 10).test(ground) && forecast, ground);
        await sleep(50);
        await page.touchscreen.touchMove(to.x, to.y);
        const [groundAfter, forecastAfter] = await squareShown(page);
        assert.ok(columnRow(0, 9).test(groundAfter) && forecastAfter, groundAfter);
        assert.deepEqual(await pressEvents(page), [], 'no press before it lifts');
        await playCommand(page, () => page.touchscreen.touchEnd());
        const presses = [left(...aboveBrannoc)];
        assert.deepEqual(await pressEvents(page), simPressEvents(presses));
        assert.equal(await state(page), simState(presses));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('a finger slid off the board presses nothing, back on it or not', async () => {
        const page = await startBattle(session.browser, session.site.url, phone);
        const dump = await state(page);
        const on = await boardPoint(page, ...aboveBrannoc);
        const board = await page.$eval('#board', b => b.getBoundingClientRect().toJSON());
        const below = { x: on.x, y: Math.round(board.bottom + 60) };
        await slide(page, [on, below]);
        await slide(page, [on, below, on]);
        await sleep(100);
        assert.deepEqual(await pressEvents(page), []);
        assert.equal(await state(page), dump);
        assert.match((await squareShown(page))[0], columnRow(0, 9), 'the last square shown');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // On the lit square above Brannoc a tap is his move, whose forecast the panel shows: a touch
    // held there, however long, is that press when it lifts.
    const holds = [
        { name: 'a touch held 100 ms is a tap', ms: 100 },
        { name: 'a touch held 300 ms is still a tap', ms: 300 },
        { name: 'a touch held past a long press where a forecast is shown is a tap as it lifts',
          ms: 700 },
    ];
    for (const hold of holds) {
        test(hold.name, async () => {
            const page = await startBattle(session.browser, session.site.url, { touch: true });
            const point = await boardPoint(page, ...aboveBrannoc);
            await playCommand(page, async () => {
                await page.touchscreen.touchStart(point.x, point.y);
                await sleep(hold.ms);
                await page.touchscreen.touchEnd();
            });
            const presses = [left(...aboveBrannoc)];
            assert.deepEqual(await pressEvents(page), simPressEvents(presses));
            assert.equal(await state(page), simState(presses));
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    // The outermost device pixels of the board as shown belong to its last column and row,
    // whatever the scale. Touch points arrive here in whole CSS pixels (puppeteer rounds them), so
    // a tap on the last device pixel can come in on the canvas's very edge, a full board width
    // from its first pixel.
    const edges = [
        { width: 1000, height: 860, scale: 1 },
        { width: 900, height: 800, scale: 1.25 },
        { width: 700, height: 700, scale: 1.75 },
        { width: 800, height: 800, scale: 2.625 },
        { width: 500, height: 560, scale: 1.1 },  // a shrunken board
    ];
    for (const viewport of edges) {
        test(`a press on the outermost pixel of the board shown on a ${viewport.width} x ` +
             `${viewport.height} viewport at ${viewport.scale} device pixels per CSS pixel is ` +
             'one on its last column or row', async () => {
            const page = await startBattle(session.browser, session.site.url, { ...viewport, touch: true });
            const rect = await page.$eval('#board', canvas => {
                const r = canvas.getBoundingClientRect();
                return { right: r.right, bottom: r.bottom };
            });
            // The middle of the last device pixel before the edge `end`; where the pointer lands
            // on whole CSS pixels only, the last whole one before it.
            const lastPixel = end => {
                if (wholePointer) {
                    return Math.ceil(end) - 1;
                }
                const middle = (Math.ceil(end * viewport.scale) - 0.5) / viewport.scale;
                return middle < end ? middle : middle - 1 / viewport.scale;
            };
            const inside = await boardPoint(page, 30, 30);
            const x = lastPixel(rect.right);
            const y = lastPixel(rect.bottom);
            await playCommand(page, () => page.mouse.click(x, inside.y));
            await playCommand(page, () => page.mouse.click(inside.x, y));
            await playCommand(page, () => page.touchscreen.tap(x, y));
            const presses = [left(719, 30), left(30, 719), left(719, 719)];
            assert.deepEqual(await pressEvents(page), simPressEvents(presses));
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('File > Exit', () => {
    const exitQuestion = {
        kind: 'notice', caption: 'Exit', text: 'Quit the Program?', buttons: ['Yes', 'No'],
    };
    const chooseExit = async page => {
        await page.click('#file-menu');
        await page.click('#exit-command');
    };

    test('answered No, the battle goes on where it was', needsSim, async () => {
        const page = await startBattle(session.browser, session.site.url);
        const before = await state(page);
        await playCommand(page, () => chooseExit(page), { answer: () => 'No' });
        assert.deepEqual(await pressEvents(page), [exitQuestion]);
        assert.equal(await state(page), before);
        await playPress(page, left(...aboveBrannoc));
        assert.equal(await state(page), simState([left(...aboveBrannoc)]));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('answered Yes, the battle ends as at its close, neither won nor lost', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const before = await state(page);
        await playCommand(page, () => chooseExit(page), { answer: () => 'Yes' });
        assert.deepEqual(await pressEvents(page), [exitQuestion]);
        assert.deepEqual(await page.evaluate(() => ({
            over: !document.getElementById('battle-over').hidden,
            line: document.getElementById('battle-over-line').textContent,
            heading: document.getElementById('current-heading').textContent,
        })), { over: true, line: 'The battle is over.', heading: 'The battle is over.' });
        await playPress(page, left(...aboveBrannoc));
        assert.equal(await state(page), before);
        assert.deepEqual(await pressEvents(page), [exitQuestion]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('the question cannot be escaped, and Enter presses its first button, Yes', async () => {
        const page = await startBattle(session.browser, session.site.url);
        await chooseExit(page);
        for (let i = 0; i < 3; ++i) {
            await page.keyboard.press('Escape');
            await sleep(50);
            assert.equal(await dialogOpen(page), true, `still open after Escape ${i + 1}`);
        }
        await page.keyboard.press('Enter');
        await page.waitForSelector('#battle-over:not([hidden])');
        assert.deepEqual(await pressEvents(page), [exitQuestion]);
        await page.close();
    });

    test('the question closed without an answer by a script comes back until a button answers it',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        const before = await state(page);
        await chooseExit(page);
        for (let i = 1; i <= 2; ++i) {
            await page.$eval('#notice', dialog => dialog.close());
            // The close event comes later: it reopens the question, or the command ends.
            await page.waitForFunction(() => document.getElementById('notice').open ||
                                              !document.getElementById('board').hasAttribute('aria-busy'));
            assert.equal(await dialogOpen(page), true, `open again after close ${i}`);
        }
        assert.deepEqual(await pressEvents(page), [exitQuestion, exitQuestion, exitQuestion]);
        await playCommand(page, () => answerDialog(page, 'No'));
        assert.equal(await page.$eval('#battle-over', over => over.hidden), true);
        assert.equal(await state(page), before);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('Enter answers a notice, Escape too', needsSim, async () => {
        const page = await startBattle(session.browser, session.site.url);
        for (const key of ['Enter', 'Escape']) {
            await pressBoard(page, 'right', ...brannoc);
            assert.equal(await dialogOpen(page), true);
            await page.keyboard.press(key);
            await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));
        }
        assert.deepEqual(await pressEvents(page),
                         simPressEvents([right(...brannoc), right(...brannoc)]));
        await page.close();
    });
});

// The module's own guard, past the page's: vellumgard.js on a page of the test's own, whose stub
// answers every dialog with its first button and records what the module asks of it.
describe('the module on its own', () => {
    const modulePage = `<!DOCTYPE html>
<meta charset="utf-8">
<title>vellumgard.js alone</title>
<link rel="icon" href="data:,">
<script src="vellumgard.js"></script>
<script>
  window.asked = [];
  const vgPage = {
    putPicture() { asked.push('picture'); },
    showNotice(caption, text, yesNo) { asked.push('notice ' + caption); return Promise.resolve(yesNo); },
    cannotDraw(problem) { asked.push('cannot draw: ' + problem); },
    endBattle() { asked.push('end'); },
  };
  window.started = createVellumgard({ vgPage }).then(module => {
    window.battle = module;
    module.ccall('vg_start', null, [], []);
  });
</script>`;

    test('takes no press and no command once the battle has ended', async () => {
        const own = await serveSite({ extra: { '/module-alone.html': ['text/html', modulePage] } });
        try {
            const page = await openPage(session.browser, own.url + 'module-alone.html');
            await page.evaluate(() => window.started);
            const call = (entry, ...args) => page.evaluate(
                (entry, args) => window.battle.ccall(entry, null, args.map(() => 'number'), args,
                                                     { async: true }),
                entry, args);
            const dump = () => page.evaluate(() => window.battle.UTF8ToString(window.battle._vg_state()));
            const asked = () => page.evaluate(() => window.asked.slice());

            const atStart = await dump();
            await call('vg_left_press', ...brannoc);  // he waits: the press reaches the battle
            const running = await dump();
            assert.notEqual(running, atStart);
            await call('vg_exit_command');
            assert.deepEqual(await asked(), ['picture', 'picture', 'notice Exit', 'end']);

            await call('vg_left_press', ...brannoc);  // would end Ulmi's turn
            await call('vg_left_press', 90, 570);     // would be Ulmi's move
            await call('vg_right_press', ...brannoc);
            await call('vg_exit_command');
            assert.equal(await dump(), running);
            assert.deepEqual(await asked(), ['picture', 'picture', 'notice Exit', 'end']);
            assert.deepEqual(page.errors, []);
            await page.close();
        } finally {
            await own.close();
        }
    });
});
