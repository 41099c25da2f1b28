// The battle by keyboard alone: whole battles with the arrow keys, Enter and I, every key that
// presses, the File menu and the dialogs by key, keys that must reach nothing, and the cursor's
// outline on every ground.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, test } from 'node:test';

import {
    cursor, focused, keyCommand, pressKey, squareOf, startKeyboardBattle, tabToBoard, walkCursor,
} from './keyboard-support.mjs';
import {
    battlesDir, boardPoint, dialogOpen, dumpUnits, events, nextDialogOrIdle, readExpected,
    readScript, runSim, simAvailable, simEvents, simPath, state, useBrowserAndSite,
} from './support.mjs';

const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

const session = useBrowserAndSite();
const start = options => startKeyboardBattle(session.browser, session.site.url, options);

// The square of the unit whose turn it is, from a state dump.
function currentSquare(dump) {
    const current = Number(/^state\tcurrent=(\d+)/.exec(dump)[1]);
    const unit = dumpUnits(dump).find(u => u.id === current);
    return { x: unit.x, y: unit.y };
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

describe('whole battles by keyboard', () => {
    for (const battle of ['win', 'lose']) {
        test(`the ${battle === 'win' ? 'won' : 'lost'} battle of ${battle}.script, with the ` +
             'arrow keys, Enter and I', async t => {
            const page = await start();
            assert.equal(await tabToBoard(page), 3, 'File, Help, then the board');
            const script = readScript(`${battle}.script`);
            const isOver = () => page.$eval('#battle-over', over => !over.hidden);

            let seen = 1;  // the page's first picture, which is no press's
            const shown = [];
            const turnKeys = [];  // keys on the board, and with the dialogs, per command
            let played = 0;
            while (played < script.length && !await isOver()) {
                const command = script[played++];
                if (command.kind === 'state') {
                    shown.push({ kind: 'state', dump: await state(page) });
                    continue;
                }
                // Now and then the information of the unit whose turn it is: Home, then I, its
                // box and a picture, which the script does not have.
                if (played % 5 === 0) {
                    await page.keyboard.press('Home');
                    const [info] = await keyCommand(page, 'i');
                    assert.match(info.text, /^Player Name: /);
                    const all = await events(page);
                    assert.deepEqual(all.slice(seen).map(e => e.kind), ['notice', 'redraw']);
                    seen = all.length;
                    assert.deepEqual(await cursor(page), currentSquare(await state(page)),
                                     'I leaves the cursor where it is');
                }
                const square = squareOf(command.x, command.y);
                const arrows = await walkCursor(page, square);
                assert.deepEqual(Object.values(await cursor(page)), square);
                const dumpBefore = await state(page);
                const dialogs = await keyCommand(page, command.kind === 'left' ? 'Enter' : 'i');
                turnKeys.push({ board: arrows + 1, all: arrows + 1 + dialogs.length });
                const all = await events(page);
                shown.push(...all.slice(seen));
                seen = all.length;
                if (await isOver()) {
                    break;
                }
                // A command that changed the battle brings the cursor back to the unit whose turn
                // it is; one that changed nothing (a refusal, a right press) leaves it.
                const dump = await state(page);
                assert.deepEqual(await cursor(page),
                                 dump === dumpBefore ? { x: square[0], y: square[1] } : currentSquare(dump),
                                 `the cursor after command ${played}`);
                assert.equal(await focused(page), 'board-area');
            }
            assert.ok(await isOver(), 'the battle has ended');
            const expected = readExpected(`${battle}.expected`);
            assert.deepEqual(shown, [...expected.slice(0, -1), { kind: 'redraw' }]);
            assert.equal(await state(page),
                         readFileSync(path.join(battlesDir, `${battle}.final`), 'utf8'));
            t.diagnostic(`${played} commands: keys on the board per command median ` +
                         `${median(turnKeys.map(k => k.board))}, max ` +
                         `${Math.max(...turnKeys.map(k => k.board))}; with the dialogs' Enters ` +
                         `median ${median(turnKeys.map(k => k.all))}, total ` +
                         `${turnKeys.reduce((sum, k) => sum + k.all, 0)}`);

            // The end: New battle has the focus; the board takes no command any more.
            assert.equal(await focused(page), 'new-battle');
            const dump = await state(page);
            const count = (await events(page)).length;
            await pressKey(page, 'Shift+Tab');
            assert.equal(await focused(page), 'board-area');
            for (const key of ['ArrowUp', 'Enter', ' ', 'i', 'Home']) {
                await pressKey(page, key);
            }
            await sleep(50);
            assert.equal(await dialogOpen(page), false);
            assert.equal(await state(page), dump);
            assert.equal((await events(page)).length, count);
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), 'new-battle');
            await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
            await page.evaluate(() => window.vellumgard.ready);
            assert.match(await state(page), /^state\tcurrent=1\tplayers=5\tenemies=8\t/);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('keys on the board', () => {
    // Each key that presses, on a square where the press opens a dialog: the dialog is open once
    // the key is up again (Space's release and Enter's own press go to no button), Enter answers
    // it, and what happened is what the sim does for the same press.
    const empty = [5, 5];    // Out of range for Brannoc
    const leader = [6, 0];   // the Bad Guy Leader
    const keys = [
        { key: 'Enter', square: empty, press: 'left' },
        { key: ' ', square: empty, press: 'left' },
        { key: 'i', square: leader, press: 'right' },
        { key: 'Shift+KeyI', square: leader, press: 'right' },
        { key: 'ContextMenu', square: leader, press: 'right' },
        { key: 'Shift+F10', square: leader, press: 'right' },
    ];
    for (const { key, square, press } of keys) {
        test(`${JSON.stringify(key)} is a ${press} press on the cursor's square`, needsSim,
             async () => {
            const page = await start();
            await page.evaluate(() => {
                window.vgMenus = [];
                window.addEventListener('contextmenu', e => window.vgMenus.push(e.defaultPrevented));
            });
            await tabToBoard(page);
            await walkCursor(page, square);
            await pressKey(page, key);
            await sleep(50);
            assert.equal(await dialogOpen(page), true, 'the dialog waits for an answer');
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));
            const sim = { kind: press, x: square[0] * 60 + 30, y: square[1] * 60 + 30 };
            assert.deepEqual((await events(page)).slice(1), simEvents(runSim([sim])));
            assert.deepEqual(await cursor(page), { x: square[0], y: square[1] },
                             'a press that changes nothing leaves the cursor');
            assert.equal(await focused(page), 'board-area');
            assert.ok((await page.evaluate(() => window.vgMenus)).every(prevented => prevented),
                      'no browser menu');
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    // A key held down sends its keydown again and again: the first is the press, the repeats
    // that follow once its command is done are not presses of their own.
    for (const key of ['Enter', ' ']) {
        test(`${JSON.stringify(key)} held down plays one command, not one for each repeat`,
             needsSim, async () => {
            const page = await start();
            await tabToBoard(page);  // the cursor on Brannoc, whose turn it is: a press waits
            await page.evaluate(() => {
                window.vgRepeats = [];
                document.addEventListener('keydown', e => window.vgRepeats.push(e.repeat), true);
            });
            const idle = () => page.waitForFunction(
                () => !document.getElementById('board').hasAttribute('aria-busy'));
            for (let i = 0; i < 4; ++i) {
                await page.keyboard.down(key);
                await idle();
            }
            await page.keyboard.up(key);
            await idle();
            assert.deepEqual(await page.evaluate(() => window.vgRepeats),
                             [false, true, true, true], 'its first keydown, then its repeats');
            const wait = { kind: 'left', x: 30, y: 630 };
            assert.equal(await state(page),
                         simEvents(runSim([wait, { kind: 'state' }])).at(-1).dump);
            assert.equal(await dialogOpen(page), false);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('the arrow keys stop at the edges, Home goes to the unit whose turn it is, and ' +
         'nothing scrolls the page', async () => {
        // Below the board the panels make the page scroll.
        const page = await start({ width: 390, height: 700 });
        await tabToBoard(page);
        assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight));
        await page.evaluate(() => window.scrollTo(0, 0));
        const walks = [
            { keys: [], at: { x: 0, y: 10 } },
            { keys: ['ArrowLeft', 'ArrowLeft'], at: { x: 0, y: 10 } },
            { keys: Array(5).fill('ArrowDown'), at: { x: 0, y: 11 } },
            { keys: Array(14).fill('ArrowRight'), at: { x: 11, y: 11 } },
            { keys: Array(14).fill('ArrowUp'), at: { x: 11, y: 0 } },
            { keys: ['ArrowLeft', 'ArrowDown'], at: { x: 10, y: 1 } },
            { keys: ['Home'], at: { x: 0, y: 10 } },
            // Keys the board leaves alone, none of which scrolls the page either.
            { keys: ['Escape', 'a', 'Control+ArrowUp', 'Alt+ArrowDown', 'Control+Home', 'End',
                     'PageDown'], at: { x: 0, y: 10 } },
        ];
        for (const { keys, at } of walks) {
            for (const key of keys) {
                await pressKey(page, key);
            }
            assert.deepEqual(await cursor(page), at, `after ${keys.join(' ')}`);
        }
        await page.keyboard.press(' ');  // Brannoc waits
        await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));
        assert.equal(await page.evaluate(() => window.scrollY), 0);
        assert.match(await state(page), /^state\tcurrent=2\t/);
        assert.deepEqual(await cursor(page), { x: 1, y: 10 }, 'on Ulmi, whose turn it is now');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('keys during a dialog reach nothing, however they arrive', needsSim, async () => {
        // The won battle's presses up to the first of the computer's attacks, deep in the
        // computer's turns of a press; stray keys at every dialog.
        const script = readScript('win.script');
        let count = 1;
        while (!simEvents(runSim(script.slice(0, count))).some(e => e.caption === 'Battle Ensues!')) {
            ++count;
        }
        const commands = script.slice(0, count);
        const page = await start();
        await tabToBoard(page);
        const stray = [
            ...['ArrowUp', 'ArrowLeft', 'Home', 'i', 'ContextMenu', 'Shift+F10', 'Alt+KeyF', 'x']
                .map(key => () => pressKey(page, key)),
            // Past the dialog's inertness: straight to the board and the menu.
            () => page.$eval('#board-area', area => {
                for (const key of ['Enter', ' ', 'i', 'ArrowDown', 'Home']) {
                    area.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
                }
            }),
            () => page.$eval('#file-items', items => items.dispatchEvent(
                new KeyboardEvent('keydown', { key: 'x', bubbles: true }))),
        ];
        let strays = 0;
        for (const { x, y } of commands) {
            await walkCursor(page, squareOf(x, y));
            let seen = (await events(page)).filter(e => e.kind === 'notice').length;
            await page.keyboard.press('Enter');
            while (await nextDialogOrIdle(page, seen)) {
                seen += 1;
                const during = { dump: await state(page), cursor: await cursor(page) };
                for (const key of stray) {
                    await key();
                }
                ++strays;
                assert.equal(await dialogOpen(page), true);
                assert.equal((await events(page)).filter(e => e.kind === 'notice').length, seen,
                             'no other dialog opened');
                assert.equal(await state(page), during.dump);
                assert.deepEqual(await cursor(page), during.cursor);
                assert.equal(await page.$eval('#file-items', items => items.hidden), true);
                await page.keyboard.press('Enter');
            }
        }
        assert.ok(strays >= 2);
        assert.deepEqual((await events(page)).slice(1), simEvents(runSim(commands)));
        assert.equal(await state(page),
                     simEvents(runSim([...commands, { kind: 'state' }])).at(-1).dump);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the menu and the dialogs by keyboard', () => {
    const exitQuestion = ['Exit', 'Quit the Program?'];
    const lastNotice = async page => {
        const notice = (await events(page)).filter(e => e.kind === 'notice').at(-1);
        return notice && [notice.caption, notice.text];
    };

    test('Alt+F, Enter on File, the arrows and Escape; Exit\'s question answered No, then Yes',
         async () => {
        const page = await start();
        const before = await state(page);
        await tabToBoard(page);
        const menuOpen = () => page.$eval('#file-items', items => !items.hidden);

        // Alt+F from the board: the menu opens on Exit (Debug is greyed); Escape gives the focus
        // back to the board.
        await pressKey(page, 'Alt+KeyF');
        assert.equal(await menuOpen(), true);
        assert.equal(await focused(page), 'exit-command');
        for (const key of ['ArrowDown', 'ArrowUp', 'Home', 'End']) {
            await page.keyboard.press(key);
            assert.equal(await focused(page), 'exit-command', `after ${key}`);
        }
        await page.keyboard.press('Escape');
        assert.equal(await menuOpen(), false);
        assert.equal(await focused(page), 'board-area');

        // Enter on File opens it too; Exit's question: the arrows go from Yes to No and back.
        await pressKey(page, 'Shift+Tab');
        assert.equal(await focused(page), 'help-command');
        await pressKey(page, 'Shift+Tab');
        assert.equal(await focused(page), 'file-menu');
        await page.keyboard.press('Enter');
        assert.equal(await focused(page), 'exit-command');
        await page.keyboard.press('Enter');
        assert.deepEqual(await lastNotice(page), exitQuestion);
        const answer = () => page.evaluate(() => document.activeElement.textContent);
        assert.equal(await answer(), 'Yes');
        const walk = [['ArrowRight', 'No'], ['ArrowRight', 'Yes'], ['ArrowLeft', 'No'],
                      ['ArrowUp', 'Yes'], ['ArrowDown', 'No'], ['End', 'No'], ['Home', 'Yes'],
                      ['ArrowDown', 'No']];
        for (const [key, button] of walk) {
            await page.keyboard.press(key);
            assert.equal(await answer(), button, `after ${key}`);
        }
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));
        assert.equal(await state(page), before, 'No: the battle goes on where it was');
        assert.equal(await focused(page), 'board-area');

        // Alt+F and X, Exit's mnemonic as in the window; Enter says Yes: the end, and the focus
        // on New battle.
        await pressKey(page, 'Alt+KeyF');
        await page.keyboard.press('x');
        assert.equal(await dialogOpen(page), true);
        await page.keyboard.press('Enter');
        await page.waitForSelector('#battle-over:not([hidden])');
        assert.equal(await focused(page), 'new-battle');
        await pressKey(page, 'Alt+KeyF');
        assert.equal(await menuOpen(), false, 'the menu is greyed at the end');
        assert.deepEqual((await events(page)).filter(e => e.kind === 'notice')
            .map(e => [e.caption, e.text]), [exitQuestion, exitQuestion]);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // A press beside an open dialog, or the second press of the double click that opened it,
    // leaves the focus on its button: Enter still answers it.
    const beside = [
        { name: 'a press beside the dialog', open: 'i', then: async page => {
            const { x, y } = await boardPoint(page, 30, 30);
            await page.mouse.click(x, y);
        } },
        { name: 'a press on the dialog\'s text', open: 'i', then: page => page.click('#notice-text') },
        { name: 'the second press of the double click that opened it', open: null,
          then: async page => {
              const { x, y } = await boardPoint(page, 30, 630);
              await page.mouse.click(x, y, { button: 'right', count: 2 });
          } },
    ];
    for (const c of beside) {
        test(`${c.name} leaves the focus on the dialog's button`, async () => {
            const page = await start();
            await tabToBoard(page);
            if (c.open) {
                await page.keyboard.press(c.open);
            }
            await c.then(page);
            await sleep(50);
            assert.equal(await dialogOpen(page), true);
            assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => !document.getElementById('notice').open &&
                !document.getElementById('board').hasAttribute('aria-busy'));
            assert.deepEqual((await events(page)).filter(e => e.kind === 'notice').map(e => e.caption),
                             ['Unit Information']);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

// A box opened by the mouse, where the board never had the focus: once it closes, the focus is
// back where it was before the press, however the box was answered.
describe('the focus after a box opened by a mouse press', () => {
    const cases = [
        { name: 'a refused press, answered with the mouse, from a setting\'s checkbox',
          from: '#show-reach', press: ['left', 330, 330],
          answer: page => page.click('#notice button') },
        { name: 'a unit\'s information, answered with Enter, from the battle log',
          from: '#log', press: ['right', 30, 630], answer: page => page.keyboard.press('Enter') },
    ];
    for (const { name, from, press, answer } of cases) {
        test(name, async () => {
            const page = await start();
            await page.focus(from);
            const [button, x, y] = press;
            const point = await boardPoint(page, x, y);
            await page.mouse.click(point.x, point.y, { button });
            await page.waitForFunction(() => document.getElementById('notice').open);
            assert.notEqual(await focused(page), from.slice(1), 'the box\'s button has the focus');
            await answer(page);
            await page.waitForFunction(() => !document.getElementById('notice').open &&
                !document.getElementById('board').hasAttribute('aria-busy'));
            assert.equal(await focused(page), from.slice(1));
            assert.equal((await events(page)).filter(e => e.kind === 'notice').length, 1);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('the cursor', () => {
    // WCAG's measure of a focus indicator: relative luminance, and the contrast of two colours.
    const contrastInPage = () => {
        const luminance = (r, g, b) => {
            const linear = v => {
                const c = v / 255;
                return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            };
            return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
        };
        window.vgContrast = (a, b) => {
            const [l1, l2] = [luminance(...a), luminance(...b)].sort((x, y) => y - x);
            return (l1 + 0.05) / (l2 + 0.05);
        };
        // The board and the layer over it, as shown, for square (x, y): [r, g, b] per pixel.
        window.vgShown = (x, y) => {
            const board = document.getElementById('board');
            const layer = document.getElementById('layer');
            const side = board.width / 12;
            const under = board.getContext('2d').getImageData(x * side, y * side, side, side).data;
            const over = layer.getContext('2d').getImageData(x * side, y * side, side, side).data;
            const pixels = [];
            for (let i = 0; i < under.length; i += 4) {
                const alpha = over[i + 3] / 255;
                pixels.push([0, 1, 2].map(c => over[i + c] * alpha + under[i + c] * (1 - alpha)));
            }
            return pixels;
        };
    };

    // On every square, as the battle begins and at Poldrum's turn (lit trees), the pixels the
    // cursor changes by at least 3:1 cover at least a 2-pixel-thick perimeter of the square.
    test('shows on every square of every ground with a contrast of at least 3:1', async () => {
        const page = await start();
        await page.evaluate(contrastInPage);
        const side = await page.$eval('#board', board => board.width / 12);
        assert.equal(await page.$eval('#layer', layer => layer.width), 720, 'one layer pixel a board pixel');
        const needed = 4 * 2 * (side - 2);
        for (const waits of [0, 4]) {
            for (let i = 0; i < waits; ++i) {
                await page.keyboard.press('Home');
                await keyCommand(page, 'Enter');  // the unit whose turn it is waits
            }
            await page.evaluate(() => document.activeElement.blur());
            const plain = await page.evaluate(() => {
                const squares = [];
                for (let x = 0; x < 12; ++x) {
                    for (let y = 0; y < 12; ++y) {
                        squares.push(window.vgShown(x, y));
                    }
                }
                return squares;
            });
            await tabToBoard(page);
            const weakest = [];
            for (let x = 0; x < 12; ++x) {
                for (let y = 0; y < 12; ++y) {
                    await walkCursor(page, [x, y]);
                    const strong = await page.evaluate((x, y, plain) => {
                        const shown = window.vgShown(x, y);
                        return shown.filter((pixel, i) => window.vgContrast(pixel, plain[i]) >= 3)
                            .length;
                    }, x, y, plain[x * 12 + y]);
                    weakest.push({ x, y, strong });
                }
            }
            const failing = weakest.filter(s => s.strong < needed);
            assert.deepEqual(failing, [], `after ${waits} waits, squares where fewer than ` +
                             `${needed} pixels change by 3:1`);
        }
        await page.close();
    });

    test('is drawn on the layer only while the board is played by keyboard, never on the board',
         async () => {
        const page = await start();
        const pictures = () => page.evaluate(() => ['board', 'layer'].map(id => {
            const canvas = document.getElementById(id);
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let sum = 0;
            for (let i = 0; i < data.length; i += 7) {
                sum = (sum * 31 + data[i]) >>> 0;
            }
            return sum;
        }));
        const ring = () => page.$eval('#board-area', area => getComputedStyle(area).outlineStyle);
        const [board, layer] = await pictures();
        // A press of the mouse (here a right press on an empty square, which only redraws)
        // leaves the focus where it was: no cursor.
        const point = await boardPoint(page, 330, 330);
        await page.mouse.click(point.x, point.y, { button: 'right' });
        await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));
        await page.mouse.move(1, 1);
        assert.notEqual(await focused(page), 'board-area');
        assert.deepEqual(await pictures(), [board, layer]);
        assert.equal(await ring(), 'none');
        await tabToBoard(page);
        const [boardFocused, layerFocused] = await pictures();
        assert.equal(boardFocused, board, 'the board\'s picture is the same');
        assert.notEqual(layerFocused, layer, 'the cursor is on the layer');
        assert.equal(await ring(), 'solid');
        await page.keyboard.press('Tab');
        assert.deepEqual(await pictures(), [board, layer], 'gone with the focus');
        assert.equal(await ring(), 'none');
        await page.close();
    });
});
