// A battle shared as a link and opened as a replay: the link as Share makes it, the replay's bar
// against the sim's state after each command, Play from here, the battle kept in storage left
// alone, and links whose record does not read.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
    canvasPixels, dumpUnits, events, isFirefox, keptBattleKey, openPage, playPress, readScript, runSim,
    serveSite, simAvailable, simDumps, simEvents, simPath, simRecord, simReplay, sourceDir, startBattle,
    state, useBrowserAndSite,
} from './support.mjs';
import {
    commandSaid, currentUnit, cursor, focused, focusShown, hear, keyCommand, noticeLine, said,
    startKeyboardBattle, tabToBoard, tabToButton, turnLine,
} from './keyboard-support.mjs';

const session = useBrowserAndSite();
const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

const presses = readScript('win.script').filter(c => c.kind === 'left');
const wonBattle = presses.slice(0, 45);
const setUpDump = () => simDumps(runSim([{ kind: 'state' }]))[0];

// The sim's state dump and notices ([caption, text]) after each of `commands`, from the set-up:
// entry n is the battle after n commands.
function simSteps(commands) {
    const steps = [{ dump: setUpDump(), notices: [] }];
    let notices = [];
    for (const event of simEvents(runSim(commands.flatMap(c => [c, { kind: 'state' }])))) {
        if (event.kind === 'notice') {
            notices.push([event.caption, event.text]);
        } else if (event.kind === 'state') {
            steps.push({ dump: event.dump, notices });
            notices = [];
        }
    }
    return steps;
}

const record = page => page.evaluate(() => window.vellumgard.record());
const kept = page => page.evaluate(async key => {
    await new Promise(resolve => setTimeout(resolve, 0));
    return localStorage.getItem(key);
}, keptBattleKey);
const replayTo = (page, n) => page.evaluate(n => window.vellumgard.replayTo(n), n);
const dialogs = async page => (await events(page)).filter(e => e.kind === 'notice');
const noteLines = page => page.$$eval('#record-notes p', lines => lines.map(l => l.textContent));
// What the replay's part of the page shows.
const bar = page => page.evaluate(() => {
    const shown = id => !document.getElementById(id).closest('[hidden]');
    const buttons = ['replay-back', 'replay-step', 'replay-play', 'replay-end', 'play-from'];
    return {
        replay: shown('replay'), own: shown('record-own'),
        place: document.getElementById('replay-place').textContent,
        notices: [...document.querySelectorAll('#replay-notices .notice')].map(item => {
            const caption = item.querySelector('.caption').textContent;
            return [caption, item.textContent.slice(caption.length + 1)];
        }),
        enabled: Object.fromEntries(buttons.map(id => [id, !document.getElementById(id).disabled])),
    };
});
const linkTo = (site, text) => `${site.url}index.html#record=${text}`;
// Lets the pages of `context` at `origin` write the clipboard and read it back. Firefox lets a
// page write it from a press and, under automation, read it, and has no permission to grant.
const allowClipboard = (context, origin) => isFirefox ? null : context.overridePermissions(
    origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

describe('a shared battle', needsSim, () => {
    test('Share shows and copies a link; opened in a fresh page, the link replays the battle ' +
         'command by command as the sim plays it, and Play from here goes on with it',
         async () => {
        const origin = new URL(session.site.url).origin;
        const context = await session.browser.createBrowserContext();
        await allowClipboard(context, origin);
        const page = await startBattle(context, session.site.url);
        const commands = presses.slice(0, 12);
        for (const press of commands) {
            await playPress(page, press);
        }
        // A box and a refused press, whose notices the replay shows too.
        const brannoc = dumpUnits(await state(page)).find(u => u.id === 1);
        commands.push({ kind: 'right', x: brannoc.x * 60 + 30, y: brannoc.y * 60 + 30 },
                      { kind: 'left', x: 30, y: 30 }, ...presses.slice(12, 15));
        for (const command of commands.slice(12)) {
            await playPress(page, command);
        }
        const text = simRecord(commands);
        assert.equal(await record(page), text);
        const pixels = await canvasPixels(page);
        const log = await page.evaluate(() => window.vellumgard.notices());

        await page.click('#share');
        await page.waitForFunction(() => !document.getElementById('share-line').textContent
            .startsWith('Copying'));
        const link = linkTo(session.site, text);
        assert.deepEqual(await page.evaluate(() => ({
            link: document.getElementById('share-link').value,
            line: document.getElementById('share-line').textContent,
        })), { link, line: 'The link is copied. Whoever opens it sees this battle as a replay.' });
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
        await context.close();

        const viewerContext = await session.browser.createBrowserContext();
        const viewer = await startBattle(viewerContext, link);
        const steps = simSteps(commands);
        assert.equal(steps.length, commands.length + 1);
        assert.deepEqual(await bar(viewer), {
            replay: true, own: false,
            place: `The battle as it begins; ${commands.length} commands follow.`, notices: [],
            enabled: { 'replay-back': false, 'replay-step': true, 'replay-play': true,
                       'replay-end': true, 'play-from': true },
        });
        assert.equal(await state(viewer), steps[0].dump);
        assert.equal(await viewer.$eval('#file-menu', menu => menu.disabled), true);
        for (const [n, step] of steps.entries()) {
            assert.equal(await replayTo(viewer, n), n);
            assert.equal(await state(viewer), step.dump, `after ${n} commands`);
            const shown = await bar(viewer);
            assert.deepEqual(shown.notices, step.notices, `the notices of command ${n}`);
            if (n > 0) {
                const words = commandSaid(steps[n - 1].dump, step.dump, commands[n - 1],
                                          step.notices[0]?.[1]);
                assert.equal(shown.place, `Command ${n} of ${commands.length}: ${words}`);
            }
        }
        assert.deepEqual(await canvasPixels(viewer), pixels, 'the picture the player saw');
        assert.deepEqual(await viewer.evaluate(() => window.vellumgard.notices()), log);
        assert.equal(await record(viewer), text);
        assert.deepEqual(await dialogs(viewer), [], 'no dialog in a replay');

        // The bar with the mouse.
        await viewer.click('#replay-back');
        assert.equal(await state(viewer), steps.at(-2).dump);
        await viewer.click('#replay-step');
        assert.equal(await state(viewer), steps.at(-1).dump);
        await replayTo(viewer, 3);
        await viewer.click('#replay-end');
        assert.equal(await state(viewer), steps.at(-1).dump);
        // Play, from the set-up where it is at the end, and Pause.
        await viewer.click('#replay-play');
        await viewer.waitForFunction(() =>
            /^Command 2 of/.test(document.getElementById('replay-place').textContent));
        await viewer.click('#replay-play');
        const paused = Number(/^Command (\d+) of/.exec((await bar(viewer)).place)[1]);
        assert.equal(await state(viewer), steps[paused].dump);
        assert.equal(await viewer.$eval('#replay-play', b => b.textContent), 'Play');
        await new Promise(resolve => setTimeout(resolve, 1300));  // two steps' time
        assert.equal(await state(viewer), steps[paused].dump, 'paused');

        // Play from here: the battle is the viewer's own from that command on.
        const from = commands.length - 2;
        await replayTo(viewer, from);
        await viewer.click('#play-from');
        assert.deepEqual(await viewer.evaluate(() => ({
            hash: location.hash, menu: document.getElementById('file-menu').disabled,
        })), { hash: '', menu: false });
        assert.deepEqual({ replay: (await bar(viewer)).replay, own: (await bar(viewer)).own },
                         { replay: false, own: true });
        assert.equal(await record(viewer), simRecord(commands.slice(0, from)));
        assert.equal(await kept(viewer), simRecord(commands.slice(0, from)));
        await assert.rejects(replayTo(viewer, 1), /no replay is shown/);
        await playPress(viewer, commands[from]);
        assert.equal(await state(viewer), steps[from + 1].dump);
        assert.deepEqual(viewer.errors, []);
        await viewerContext.close();
    });

    test('a link of the whole won battle replays to the final state vellumgard-sim --replay prints',
         async () => {
        const text = simRecord(wonBattle);
        const replayed = simReplay(text);
        assert.equal(replayed.status, 0);
        const page = await startBattle(session.browser, linkTo(session.site, text));
        await page.click('#replay-end');
        assert.equal(await state(page), replayed.dump);
        const shown = await bar(page);
        assert.match(shown.place,
                     /^Command 45 of 45: [A-Z][a-z]+ attacks Evil Guy #\d\. The battle is over\.$/);
        assert.deepEqual(shown.enabled, { 'replay-back': true, 'replay-step': false,
                                          'replay-play': true, 'replay-end': false,
                                          'play-from': false });
        assert.equal(await page.$eval('#current-heading', h => h.textContent), 'The battle is over');
        await assert.rejects(replayTo(page, 46), /from 0 to 45/);
        await assert.rejects(replayTo(page, 1.5), /from 0 to 45/);
        assert.deepEqual(await dialogs(page), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // Exit's question is no notice of the battle: the window's log never holds it.
    test('a step that is File > Exit shows its question in the step\'s notices alone, not in the ' +
         'log nor in notices()', async () => {
        const commands = [presses[0], { kind: 'left', x: 30, y: 30 }, { kind: 'exit' }];
        const page = await startBattle(session.browser, linkTo(session.site, simRecord(commands)));
        const log = () => page.evaluate(() => ({
            notices: window.vellumgard.notices(),
            shown: [...document.querySelectorAll('#log li')].map(item => item.textContent),
        }));
        await replayTo(page, 2);
        const before = await log();
        assert.deepEqual(before.notices,
                         simSteps(commands.slice(0, 2)).flatMap(step => step.notices));
        assert.equal(before.shown.length, 1, 'the refused press\'s notice');
        await replayTo(page, 3);
        const shown = await bar(page);
        assert.equal(shown.place,
                     'Command 3 of 3: File > Exit, answered Yes. The battle is over.');
        assert.deepEqual(shown.notices, [['Exit', 'Quit the Program?']]);
        assert.deepEqual(await log(), before);
        assert.deepEqual(await dialogs(page), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('a link shared with 1.0.0 replays the battle it was, says nothing of its format, and is ' +
         'shared again in the format of today', async () => {
        const recordsDir = path.join(sourceDir, 'rules', 'tests', 'records-1.0.0');
        const text = readFileSync(path.join(recordsDir, 'win.record'), 'utf8').trim();
        assert.match(text, /^1~1\.0\.0~45~/);
        const page = await startBattle(session.browser, linkTo(session.site, text));
        await page.click('#replay-end');
        assert.equal(await state(page), readFileSync(path.join(recordsDir, 'win.final'), 'utf8'));
        assert.match((await bar(page)).place, /^Command 45 of 45: .* The battle is over\.$/);
        assert.deepEqual(await noteLines(page), []);
        assert.equal(await record(page), simRecord(wonBattle));
        assert.match(await record(page), /^2~1~45~/);
        assert.deepEqual(await dialogs(page), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('leaves the battle kept in storage alone until the player plays from it', async () => {
        const own = await startBattle(session.browser, session.site.url);
        for (const press of presses.slice(0, 3)) {
            await playPress(own, press);
        }
        const ownText = await kept(own);
        assert.equal(ownText, simRecord(presses.slice(0, 3)));

        const link = linkTo(session.site, simRecord(wonBattle));
        let viewer = await openPage(session.browser, link, { resume: true });
        await viewer.evaluate(() => window.vellumgard.ready);
        await viewer.click('#replay-end');
        await replayTo(viewer, 7);
        assert.equal(await kept(viewer), ownText);
        await viewer.close();
        await own.reload();
        await own.evaluate(() => window.vellumgard.ready);
        assert.equal(await state(own), simSteps(presses.slice(0, 3))[3].dump, 'resumed');

        viewer = await openPage(session.browser, link, { resume: true });
        await viewer.evaluate(() => window.vellumgard.ready);
        await replayTo(viewer, 2);
        await viewer.click('#play-from');
        assert.equal(await kept(viewer), simRecord(wonBattle.slice(0, 2)));
        assert.deepEqual([...own.errors, ...viewer.errors], []);
        await viewer.close();
        await own.close();
    });
});

describe('a replay by keyboard', needsSim, () => {
    const commands = presses.slice(0, 20);
    const idle = page => page.waitForFunction(
        () => !document.getElementById('board').hasAttribute('aria-busy'));

    test('the board takes no press, by mouse or by key: each is refused as in a replay, and ' +
         'nothing is played, shown or kept', async () => {
        const steps = simSteps(commands);
        const page = await startKeyboardBattle(session.browser,
                                               linkTo(session.site, simRecord(commands)));
        const shown = 5;
        await replayTo(page, shown);
        await tabToBoard(page);
        const unit = dumpUnits(steps[shown].dump).find(u => u.id === 2);
        const tries = [
            ['the next command by mouse', () => playPress(page, commands[shown])],
            ['a right press on Ulmi by mouse',
             () => playPress(page, { kind: 'right', x: unit.x * 60 + 30, y: unit.y * 60 + 30 })],
            ['Enter on the unit whose turn it is (a wait)', () => keyCommand(page, 'Enter')],
            ['Space', () => keyCommand(page, ' ')],
            ['I (its information)', () => keyCommand(page, 'i')],
        ];
        for (const [name, press] of tries) {
            await press();
            await idle(page);
            assert.equal(await state(page), steps[shown].dump, name);
            assert.equal(await record(page), simRecord(commands.slice(0, shown)), name);
            assert.deepEqual(await dialogs(page), [], name);
        }
        assert.equal(await page.evaluate(key => localStorage.getItem(key), keptBattleKey), null);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('the bar goes by Tab and Enter with its focus shown; each step is said with its boxes ' +
         'and whose turn it is, and the cursor goes to that unit', async () => {
        const steps = simSteps(commands);
        const page = await startKeyboardBattle(session.browser,
                                               linkTo(session.site, simRecord(commands)));
        await hear(page, `The battle as it begins; ${commands.length} commands follow. ` +
                         turnLine(steps[0].dump));
        // Tab from the board: the bar's buttons that can be pressed, in order.
        await tabToBoard(page);
        assert.deepEqual(await tabToButton(page, 'play-from'),
                         ['replay-step', 'replay-play', 'replay-end', 'analyse', 'play-from']);
        await page.keyboard.down('Shift');
        for (let i = 0; i < 4; ++i) {
            await page.keyboard.press('Tab');
        }
        await page.keyboard.up('Shift');
        assert.equal(await focused(page), 'replay-step');
        assert.ok(await focusShown(page), 'Step shows its focus');

        // Step by Enter to the end: each step said, the cursor on the unit whose turn it is; at the
        // end Step cannot be pressed, and Step back has the focus.
        for (let n = 1; n <= commands.length; ++n) {
            const from = (await said(page)).length;
            await page.keyboard.press('Enter');
            const { dump, notices } = steps[n];
            const words = commandSaid(steps[n - 1].dump, dump, commands[n - 1]);
            await hear(page, [`Command ${n} of ${commands.length}: ${words}`,
                              ...notices.map(([c, t]) => noticeLine(c, t)),
                              turnLine(dump)].join(' '), from);
            assert.equal(await state(page), dump);
            const { x: atX, y: atY } = currentUnit(dump);
            assert.deepEqual(await cursor(page), { x: atX, y: atY }, `step ${n}`);
        }
        assert.equal(await focused(page), 'replay-back');
        assert.ok(await focusShown(page), 'Step back shows its focus');

        // Play from here, by key: the board has the focus, and the battle is the player's.
        await page.keyboard.press('Tab');  // Play (Step and End cannot be pressed)
        await page.keyboard.press('Tab');  // Analyse
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'play-from');
        const from = (await said(page)).length;
        await page.keyboard.press('Enter');
        await hear(page, `The battle is yours from here. ${turnLine(steps.at(-1).dump)}`, from);
        assert.equal(await focused(page), 'board-area');
        await keyCommand(page, 'Enter');  // the unit waits
        const waiting = currentUnit(steps.at(-1).dump);
        assert.equal(await record(page), simRecord(
            [...commands, { kind: 'left', x: waiting.x * 60 + 30, y: waiting.y * 60 + 30 }]));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // A button pressed by key that goes grey hands the focus to the nearest one before it that
    // can still be pressed, else to the nearest after it.
    const greyed = [
        { press: 'replay-end', at: 5, focus: 'replay-play', name: 'End hands it to Play' },
        { press: 'replay-back', at: 1, focus: 'replay-step',
          name: 'Step back at the first command hands it to Step' },
    ];
    for (const { press, at, focus, name } of greyed) {
        test(`pressed by key, ${name}`, async () => {
            const page = await startKeyboardBattle(session.browser,
                                                   linkTo(session.site, simRecord(commands)));
            await replayTo(page, at);
            await page.focus(`#${press}`);
            await page.keyboard.press('Enter');
            assert.equal(await page.$eval(`#${press}`, button => button.disabled), true);
            assert.equal(await focused(page), focus);
            assert.ok(await focusShown(page), 'with its focus shown');
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('a link whose record does not read', needsSim, () => {
    const good = () => simRecord(presses.slice(0, 6));
    const longest = 65536;
    const cases = [
        ['cut short', text => text.replace(/^(\d+~\d+)~(\d+)~/, (_, head, n) => `${head}~${Number(n) + 1}~`)],
        ['with its check changed', text => text.slice(0, -1) + (text.endsWith('0') ? '1' : '0')],
        ['played by rules this version does not have', text => text.replace(/^2~[^~]+~/, '2~9~')],
        ['holding markup', () => '<img src=x onerror="document.title=\'changed\'">'],
        ['far longer than any battle\'s', () => 'A'.repeat(longest + 1),
         `The record has ${longest + 1} characters, far more than any battle's (at most ` +
         `${longest} are read).`],
    ];
    for (const [name, spoil, ownSentence] of cases) {
        test(`${name}: its sentence, and a new battle`, async () => {
            const text = spoil(good());
            const reason = ownSentence ?? simReplay(text).reason;
            assert.ok(reason, `the sim reads ${text}`);
            const page = await startBattle(session.browser,
                                           linkTo(session.site, encodeURIComponent(text)));
            assert.deepEqual(await noteLines(page), [`This link's battle cannot be replayed. ${reason}`]);
            assert.equal(await state(page), setUpDump());
            assert.deepEqual(await page.evaluate(() => ({
                hash: location.hash, title: document.title, images: document.images.length,
                replay: !document.getElementById('replay').hidden,
            })), { hash: '', title: 'Vellumgard', images: 0, replay: false });
            assert.deepEqual(await dialogs(page), []);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('with a battle kept in storage: that battle goes on', async () => {
        const own = await startBattle(session.browser, session.site.url);
        await playPress(own, presses[0]);
        const ownText = await kept(own);
        await own.close();
        const page = await openPage(session.browser, linkTo(session.site, 'nothing'),
                                    { resume: true });
        await page.evaluate(() => window.vellumgard.ready);
        assert.equal((await noteLines(page)).length, 1);
        assert.equal(await record(page), ownText);
        assert.equal(await state(page), simSteps(presses.slice(0, 1))[1].dump);
        await page.close();
    });
});

describe('the link Share shows', needsSim, () => {
    const cases = [
        { name: 'with the clipboard', base: '/', query: '', clipboard: true,
          line: 'The link is copied. Whoever opens it sees this battle as a replay.' },
        { name: 'without clipboard access, on a page under a path and with a query',
          base: '/games/vellumgard/', query: '?from=%3Cb%3Ex%3C/b%3E', clipboard: false,
          line: 'Copy this link: whoever opens it sees this battle as a replay.' },
    ];
    for (const { name, base, query, clipboard, line } of cases) {
        test(`${name}: the page's own address and the record`, async () => {
            const site = await serveSite({ base });
            const context = await session.browser.createBrowserContext();
            try {
                if (clipboard) {
                    await allowClipboard(context, new URL(site.url).origin);
                }
                const page = await startBattle(context, site.url + query, {
                    before: clipboard ? undefined : () => Object.defineProperty(
                        Navigator.prototype, 'clipboard', { configurable: true, get: () => undefined }),
                });
                await playPress(page, presses[0]);
                await page.click('#share');
                await page.waitForFunction(() => !document.getElementById('share-line').textContent
                    .startsWith('Copying'));
                const shown = await page.evaluate(() => ({
                    link: document.getElementById('share-link').value,
                    line: document.getElementById('share-line').textContent,
                    selected: document.activeElement.id,
                }));
                assert.deepEqual(shown, {
                    link: `${site.url}index.html#record=${simRecord(presses.slice(0, 1))}`, line,
                    selected: clipboard ? 'share' : 'share-link',
                });
                // The link shown goes with the battle: the next command takes it away.
                await playPress(page, presses[1]);
                assert.equal(await page.$eval('#share-box', box => box.hidden), true);
                assert.deepEqual(page.errors, []);
            } finally {
                await context.close();
                await site.close();
            }
        });
    }
});
