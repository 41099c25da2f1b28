// The page for a screen reader and in an automated audit: what the live region says during the
// first presses of the won battle, axe-core's audit at every stage, the Tab order from page load,
// the board's name and the page's heading.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, test } from 'node:test';

import {
    cursor, hear, keyCommand, openKeyboardPage, pressKey, said, squareOf, startKeyboardBattle,
    tabToBoard, tabToButton, turnLine, walkCursor,
} from './keyboard-support.mjs';
import {
    engine, events, playPress, readScript, runSim, simAvailable, simDumps, simEvents, simPath,
    siteDir, useBrowserAndSite,
} from './support.mjs';

const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

const session = useBrowserAndSite();
const start = options => startKeyboardBattle(session.browser, session.site.url, options);

const isCursorSentence = text => text.startsWith('Column ');

describe('the live region', () => {
    test('is on the page from its load, one region with the status role and one in the dialog',
         async () => {
        const html = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
        assert.match(html, /<div id="announcer" class="visually-hidden" role="status"><\/div>/);
        const page = await start();
        assert.equal(await page.$$eval('[role="status"], [aria-live], output',
                                       found => found.map(e => e.id).join()),
                     'announcer,notice-announcer');
        assert.ok(await page.$eval('#notice-announcer', e => e.closest('dialog')?.id === 'notice'));
        await page.close();
    });

    // What a player hears walking the cursor at the start: the unit, the ground, the lit
    // squares, and what a left press would do.
    test('says where the cursor stands and what a press there would do; a repeat is said again',
         async () => {
        const page = await start();
        const onBrannoc = 'Column 0, row 10: Brannoc, yours, 120 hit points, whose turn it is, ' +
            'on grass: Brannoc waits, Charge 0 to 1';
        const heard = [
            [[], "Brannoc's turn, 120 hit points"],
            [['Tab', 'Tab', 'Tab'], onBrannoc],
            [['ArrowUp'], 'Column 0, row 9: grass, lit: Brannoc can move here'],
            [['ArrowUp'], 'Column 0, row 8: mountain: refused, Out of range'],
            [['Home'], onBrannoc],
            [['ArrowRight'], "Column 1, row 10: Ulmi, yours, 130 hit points, on grass: ends " +
                "Brannoc's turn"],
            [['ArrowLeft'], onBrannoc],
            // At the edge the cursor stays, and the same sentence is said again.
            [['ArrowLeft'], onBrannoc],
        ];
        for (const [keys, text] of heard) {
            const from = (await said(page)).length;
            for (const key of keys) {
                await pressKey(page, key);
            }
            await hear(page, text, from);
        }
        // Each text follows an emptied region (the first, the region as it loads), so that a
        // repeat is read again.
        const texts = await said(page);
        texts.forEach((text, i) => {
            if (text && i > 0) {
                assert.equal(texts[i - 1], '', `emptied before ${JSON.stringify(text)}`);
            }
        });
        assert.equal(texts.filter(t => t === onBrannoc).length, 4);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // Keys that come faster than the region reads (here all in one go, faster than any driver
    // sends them): the square the cursor stops on is said, none of those it passed on the way,
    // except one whose reading had begun.
    test('says the square the cursor stops on, not every square on its way', async () => {
        const page = await start();
        await tabToBoard(page);
        await hear(page, 'Column 0, row 10: Brannoc, yours, 120 hit points, whose turn it is, ' +
                         'on grass: Brannoc waits, Charge 0 to 1');
        await sleep(300);  // read, and the region idle again
        const from = (await said(page)).length;
        await page.$eval('#board-area', area => {
            for (let i = 0; i < 5; ++i) {
                area.dispatchEvent(new KeyboardEvent('keydown',
                                                     { key: 'ArrowRight', bubbles: true }));
            }
        });
        await hear(page, 'Column 5, row 10: grass: refused, Out of range', from);
        await sleep(300);  // anything else the region would say
        const squares = (await said(page)).slice(from).filter(Boolean)
            .map(text => /^Column (\d+), row 10: /.exec(text)?.[1]);
        assert.equal(squares.at(-1), '5', 'the last said');
        assert.deepEqual(squares.filter(x => x !== '1' && x !== '5'), [],
                         `columns 2 to 4 said: ${JSON.stringify(squares)}`);
        assert.deepEqual(await cursor(page), { x: 5, y: 10 });
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // The won battle by keyboard: at some of its presses, what the cursor's square says before
    // the press; and every notice as it is shown, then whose turn it is after each command (the
    // end's line after the last), against what the sim shows for the same presses.
    const sentences = new Map([
        [0, 'Column 1, row 9: grass, lit: Brannoc can move here'],
        [3, 'Column 1, row 9: Brannoc, yours, 120 hit points, on grass: Ennet gives health: ' +
            'Brannoc 120 to 145 hit points, Ennet 100 to 75 hit points'],
        [9, 'Column 8, row 8: tree, lit: Poldrum can move here'],
        [12, 'Column 5, row 9: Vashel, yours, 100 hit points, whose turn it is, on grass: ' +
             'Vashel waits, Charge 0 to 1'],
        [19, 'Column 5, row 7: path, lit: Brannoc can move here, next to an enemy, and keeps ' +
             'the turn'],
        [20, 'Column 6, row 7: Bad Guy Leader, computer, 139 hit points, on path: Brannoc ' +
             'attacks: Bad Guy Leader 139 to 72 hit points, pushed to column 7, row 7'],
        [28, 'Column 7, row 7: Bad Guy Leader, computer, 1 hit point, on path: Ennet attacks: ' +
             'Ennet 75 to 95 hit points, Bad Guy Leader falls (1 to -21 hit points), and ' +
             'Ennet ends in reach of the Evil Guy #8'],
        [44, 'Column 6, row 7: Evil Guy #3, computer, 44 hit points, on path: Ulmi attacks: ' +
             'Evil Guy #3 falls (44 to -12 hit points), and wins the battle'],
    ]);
    test('during the won battle reads the cursor\'s square, each notice as it is shown and whose ' +
         'turn it is after each command', needsSim, async () => {
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        const expected = ["Brannoc's turn, 120 hit points"];
        let noticesBefore = 0;
        for (let i = 1; i <= presses.length; ++i) {
            const output = runSim([...presses.slice(0, i), { kind: 'state' }]);
            const notices = simEvents(output).filter(e => e.kind === 'notice');
            expected.push(...notices.slice(noticesBefore));
            noticesBefore = notices.length;
            // The sim reads nothing after the end, the state asked for included.
            const [dump] = simDumps(output);
            if (!dump) {
                expected.push('You won: all eight computer-side units are defeated.');
                break;
            }
            expected.push(turnLine(dump));
        }
        assert.ok(expected.some(e => e.caption === 'Battle Ensues!'));

        const page = await start();
        await tabToBoard(page);
        const over = () => page.$eval('#battle-over', element => !element.hidden);
        for (const [i, { x, y }] of presses.entries()) {
            if (await over()) {
                break;  // the script's presses after the end, which the sim never reads
            }
            const from = (await said(page)).length;
            if (await walkCursor(page, squareOf(x, y)) === 0) {
                await page.keyboard.press('Home');  // said again, for the table
            }
            if (sentences.has(i)) {
                await hear(page, sentences.get(i), from);
            }
            await keyCommand(page, 'Enter');
        }
        await hear(page, expected.at(-1), 0);
        const told = (await said(page)).filter(text => text && !isCursorSentence(text));
        assert.equal(told.length, expected.length, JSON.stringify(told, null, 1));
        expected.forEach((line, i) => {
            if (typeof line === 'string') {
                assert.equal(told[i], line);
            } else {
                // The notice's caption, then its text.
                assert.ok(told[i].startsWith(line.caption) && told[i].endsWith(line.text) &&
                          told[i].length <= line.caption.length + line.text.length + 2,
                          `${JSON.stringify(told[i])} is ${line.caption}: ${line.text}`);
            }
        });
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the audit', () => {
    const axeSource = readFileSync(
        createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
    const audit = async page => {
        if (!await page.evaluate(() => typeof window.axe === 'object')) {
            await page.addScriptTag({ content: axeSource });
        }
        return page.evaluate(async () => {
            const result = await window.axe.run(document);
            const brief = found => found.map(rule => ({
                rule: rule.id, nodes: rule.nodes.map(node => node.target.join(' ')),
            }));
            return { violations: brief(result.violations), incomplete: brief(result.incomplete) };
        });
    };

    test('axe-core finds no violation at the start, with the guide, with the board focused, with ' +
         'a notice, the ' +
         'File menu and Exit\'s question open, and at the end', async t => {
        const page = await start();
        const stages = [
            ['at the start', async () => {}],
            ['with the guide open', async () => {
                await page.click('#help-command');
                await page.waitForSelector('#guide[open]');
            }],
            ['with the board focused', async () => {
                await page.keyboard.press('Escape');
                await page.waitForFunction(() => !document.getElementById('guide').open);
                await page.focus('#file-menu');  // and on to the board, as from the start
                await tabToBoard(page);
            }],
            ['with a notice open', async () => {
                await page.keyboard.press('i');
                await page.waitForSelector('#notice[open]');
            }],
            ['with the File menu open', async () => {
                await page.keyboard.press('Enter');
                await page.waitForFunction(
                    () => !document.getElementById('board').hasAttribute('aria-busy'));
                await pressKey(page, 'Alt+KeyF');
                await page.waitForSelector('#file-items:not([hidden])');
            }],
            ['with Exit\'s question open', async () => {
                await page.keyboard.press('x');
                await page.waitForSelector('#notice[open]');
            }],
            ['at the end', async () => {
                await page.keyboard.press('Enter');
                await page.waitForSelector('#battle-over:not([hidden])');
            }],
        ];
        for (const [stage, reach] of stages) {
            await reach();
            const { violations, incomplete } = await audit(page);
            assert.deepEqual(violations, [], stage);
            t.diagnostic(`${stage}: no violation; left undecided: ` +
                         (incomplete.map(i => `${i.rule} (${i.nodes.length})`).join(', ') || 'none'));
            // Text over the board is on a ground of its own, so its contrast can be decided.
            assert.deepEqual(incomplete.filter(i => i.rule === 'color-contrast' &&
                                                    i.nodes.some(n => n.includes('battle-over'))),
                             [], stage);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('axe-core finds no violation with Take back, Share and its link shown, a hint\'s steps, ' +
         'and in a replay with its bar, a step\'s boxes, a button of the bar focused and its ' +
         'analysis', async () => {
        const presses = readScript('win.script').filter(c => c.kind === 'left').slice(0, 4);
        const page = await start();
        for (const press of presses) {
            await playPress(page, press);
        }
        await page.click('#hint-ask');
        await page.waitForSelector('#hint-more:not([hidden])');
        assert.deepEqual((await audit(page)).violations, [], 'the hint\'s verdict');
        await page.click('#hint-more');
        assert.deepEqual((await audit(page)).violations, [], 'the hint\'s next press');
        await page.click('#share');
        await page.waitForFunction(() =>
            !document.getElementById('share-line').textContent.startsWith('Copying'));
        assert.equal(await page.$eval('#share-box', box => box.hidden), false);
        assert.deepEqual((await audit(page)).violations, [], 'Take back, Share and its link');
        const link = await page.$eval('#share-link', field => field.value);
        await page.close();

        const viewer = await startKeyboardBattle(session.browser, link);
        await viewer.evaluate(n => window.vellumgard.replayTo(n), presses.length);
        assert.ok(await viewer.$eval('#replay-notices', line => !line.hidden &&
                                     line.childElementCount > 0), 'Ennet\'s gift is shown');
        await tabToBoard(viewer);
        assert.deepEqual(await tabToButton(viewer, 'replay-back'), ['replay-back']);
        assert.deepEqual((await audit(viewer)).violations, [], 'the replay');
        await viewer.click('#analyse');
        await viewer.evaluate(() => window.vellumgard.analyse());
        assert.deepEqual((await audit(viewer)).violations, [], 'the replay analysed');
        assert.deepEqual([...page.errors, ...viewer.errors], []);
        await viewer.close();
    });

    test('axe-core finds no violation with the computer\'s reply shown in the square\'s panel',
         async () => {
        const page = await start();
        for (const press of readScript('win.script').filter(c => c.kind === 'left')
            .slice(0, 14)) {
            await playPress(page, press);
        }
        await page.click('#show-reply');
        await tabToBoard(page);
        await walkCursor(page, [6, 7]);  // where the Bad Guy Leader would strike Poldrum down
        await page.waitForSelector('#forecast-lines li.then');
        assert.deepEqual((await audit(page)).violations, []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the guide', () => {
    const guideShown = page => page.evaluate(() => {
        const guide = document.getElementById('guide');
        return { open: guide.open, focus: document.activeElement?.id || '',
                 seen: localStorage.getItem('vellumgard.guideSeen') };
    });
    // Closed, and its close event handled, a task after the dialog shuts (the browser first gives
    // the focus back to what had it before the guide opened; the page then puts it on the board).
    const openOnClose = { open: true, focus: 'guide-close', seen: 'true' };
    const waitClosed = page => page.waitForFunction(() => !document.getElementById('guide').open &&
        document.activeElement?.id === 'board-area');

    test('opens by itself at a first visit, with Close focused; once closed it stays closed at ' +
         'the next visit, and a box of the battle still opens as ever', async () => {
        const page = await start({ firstVisit: true });
        assert.deepEqual(await guideShown(page), { open: true, focus: 'guide-close', seen: null });
        assert.equal(await page.$eval('#guide', g => g.querySelector('h2').textContent),
                     'How to play');
        assert.equal(await page.$eval('#guide', g => g.getAttribute('aria-labelledby')),
                     'guide-heading');
        assert.equal(await page.$eval('#guide-text', t => t.scrollHeight > t.clientHeight ||
                                                          t.clientHeight > 100), true);
        // Everything else is inert while it is open: a press on the board does nothing.
        const boxes = async () => (await events(page)).filter(e => e.kind === 'notice').length;
        await playPress(page, { kind: 'right', x: 30, y: 630 });
        assert.equal(await boxes(), 0, 'the board takes no press under the guide');
        await page.click('#guide-close');
        await waitClosed(page);
        assert.deepEqual(await guideShown(page),
                         { open: false, focus: 'board-area', seen: 'true' });
        await page.reload();
        await page.evaluate(() => window.vellumgard.ready);
        await sleep(100);
        assert.equal((await guideShown(page)).open, false, 'not again at the next visit');
        await playPress(page, { kind: 'right', x: 30, y: 630 });
        assert.equal(await boxes(), 1, "Brannoc's box");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('opens from Help by Tab and Enter, and by the ? key; Escape closes it and the focus ' +
         'goes back', async () => {
        const page = await start();
        assert.equal((await guideShown(page)).open, false, 'seen before: not shown by itself');
        await page.keyboard.press('Tab');
        assert.equal((await guideShown(page)).focus, 'file-menu');
        await page.keyboard.press('Tab');
        assert.equal((await guideShown(page)).focus, 'help-command');
        await page.keyboard.press('Enter');
        assert.deepEqual(await guideShown(page), openOnClose);
        // Its text, which scrolls, is before Close, and Close after it. (Tab from Close leaves the
        // page for the browser's own controls in Firefox, as it may from a modal dialog.)
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal((await guideShown(page)).focus, 'guide-text');
        await page.keyboard.press('ArrowDown');  // which scrolls it, and closes nothing
        await page.keyboard.press('Tab');
        assert.deepEqual(await guideShown(page), openOnClose);
        await page.keyboard.press('Escape');
        await waitClosed(page);
        assert.equal((await guideShown(page)).focus, 'board-area',
                     'Help gives the board the focus');
        await page.keyboard.press('?');
        assert.deepEqual(await guideShown(page), openOnClose);
        await page.keyboard.press('Enter');
        await waitClosed(page);
        assert.equal((await guideShown(page)).focus, 'board-area', 'back on the board');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the page\'s order', () => {
    test('Tab goes from page load to File, the board, then the panels\' controls', async () => {
        const page = await openKeyboardPage(session.browser, session.site.url);
        await page.evaluate(() => window.vellumgard.ready);
        const stops = [];
        for (let i = 0; i < 12; ++i) {
            await page.keyboard.press('Tab');
            const stop = await page.evaluate(() => {
                const e = document.activeElement;
                return e === document.body ? null : e.id || `${e.name}=${e.value}`;
            });
            if (stop === stops[0]) {
                break;
            }
            if (stop) {
                stops.push(stop);
            }
        }
        const known = ['file-menu', 'help-command', 'board-area', 'square-panel', 'show-reach',
                       'show-reply', 'computer-turns=boxes', 'log'];
        assert.equal(stops[0], 'file-menu');
        assert.deepEqual(stops.filter(stop => known.includes(stop)), known, stops.join(' '));
        await page.close();
    });

    test('the board is an application named with its keys; the page has one heading 1; the ' +
         'board\'s ring stands out from the page by at least 3:1', async t => {
        const page = await start();
        // The browser's own accessibility tree where it lets one read it (the DevTools protocol);
        // in Firefox, which offers no such reading over WebDriver BiDi, the element's role and
        // label, from which a browser makes the tree's node.
        let board;
        if (page.browser().protocol === 'cdp') {
            board = await page.accessibility.snapshot({ root: await page.$('#board-area') });
        } else {
            t.diagnostic(`${engine} has no accessibility tree to read: the board's role and label`);
            board = await page.$eval('#board-area', area =>
                ({ role: area.getAttribute('role'), name: area.getAttribute('aria-label') ?? '' }));
        }
        assert.equal(board?.role, 'application', 'the board is an application');
        for (const words of ['battle board', '12 by 12', 'arrow keys', 'Home', 'Enter', 'Space',
                             ' I ']) {
            assert.ok(board.name.includes(words), `${JSON.stringify(board.name)} tells ${words}`);
        }
        assert.deepEqual(await page.$$eval('h1', found => found.map(h => h.textContent)),
                         ['Vellumgard']);

        await tabToBoard(page);
        assert.deepEqual(await cursor(page), { x: 0, y: 10 });
        const ring = await page.$eval('#board-area', area => {
            const style = getComputedStyle(area);
            return { style: style.outlineStyle, width: parseFloat(style.outlineWidth),
                     colour: style.outlineColor,
                     page: getComputedStyle(document.body).backgroundColor };
        });
        const rgb = text => text.match(/\d+/g).slice(0, 3).map(Number);
        const luminance = ([r, g, b]) => [r, g, b].map(v => {
            const c = v / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
        const [light, dark] = [luminance(rgb(ring.colour)), luminance(rgb(ring.page))]
            .sort((a, b) => b - a);
        assert.equal(ring.style, 'solid');
        assert.ok(ring.width >= 3, `${ring.width} px`);
        assert.ok((light + 0.05) / (dark + 0.05) >= 3, `${ring.colour} on ${ring.page}`);
        await page.close();
    });
});
