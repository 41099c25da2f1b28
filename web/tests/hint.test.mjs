// "Can I still win?" and a replay's analysis, against the sim: hint() gives the verdict and line
// of vellumgard-sim --solve for record(), its steps in the panel, on the layer and in the live
// region; the whole line shown as a replay from the present command, Back to my battle and Play
// from here; the search's files loaded only at the first question; the board taking presses while
// the search runs, and a command cancelling it; the board's key; and Analyse against
// vellumgard-sim --analyse.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
    answerDialog, canvasPixels, keptBattleKey, layerPixels, playPress, pressBoard, simAnalyse,
    simAvailable, simPath, simSolve, sourceDir, state, useBrowserAndSite, waitIdle,
} from './support.mjs';
import {
    currentUnit, cursor, focused, hear, said, startKeyboardBattle, tabToBoard,
} from './keyboard-support.mjs';

const session = useBrowserAndSite();
const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

// Positions of solve/tests/answers.tsv, by what the search makes of them: a win found in 5,461
// positions, a loss proved in 1,567 (whose analysis has wins, unknowns and the loss), and one
// where the default budget runs out (about a third of a second of the worker's time).
const rows = readFileSync(path.join(sourceDir, 'solve', 'tests', 'answers.tsv'), 'utf8')
    .split('\n').filter(line => line && !line.startsWith('#')).map(line => line.split('\t'));
const won = rows.find(([, budget, verdict, , positions]) =>
    verdict === 'win' && budget === '250000' && Number(positions) < 10000)[0];
const lost = rows.find(([, , verdict]) => verdict === 'lost')[0];
const unknown = rows.findLast(([, , verdict]) => verdict === 'unknown')[0];

// A page whose battle on the board is `record`'s, kept in the browser's storage and resumed; the
// search's files it asks for, noted from then on.
async function openBattle(record) {
    const page = await startKeyboardBattle(session.browser, session.site.url);
    await page.evaluate((key, text) => localStorage.setItem(key, text), keptBattleKey, record);
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.vellumgard.ready);
    await page.evaluate(() => window.vellumgard.setPacing(0));
    page.searchFiles = [];
    page.on('request', request => {
        const file = new URL(request.url()).pathname.split('/').at(-1);
        if (/^solve/.test(file)) {
            page.searchFiles.push(file);
        }
    });
    return page;
}

// The squares where the layer shows the hint's colour (#35d7ff).
function hintMarks({ side, rgba }) {
    const squares = new Set();
    for (let i = 0; i < rgba.length; i += 4) {
        if (rgba[i] === 0x35 && rgba[i + 1] === 0xd7 && rgba[i + 2] === 0xff &&
            rgba[i + 3] === 255) {
            const pixel = i / 4;
            squares.add(`${Math.floor((pixel % side) * 12 / side)},` +
                        `${Math.floor(Math.floor(pixel / side) * 12 / side)}`);
        }
    }
    return squares;
}

const hint = (page, positions) =>
    page.evaluate(positions => window.vellumgard.hint(positions ? { positions } : undefined),
                  positions);
const record = page => page.evaluate(() => window.vellumgard.record());
const text = (page, id) => page.$eval(`#${id}`, e => e.closest('[hidden]') ? null : e.textContent);

describe('Can I still win?', needsSim, () => {
    test('hint() answers as vellumgard-sim --solve for a win, a loss and a search run out, in ' +
         'the panel and the live region, and changes nothing; the search is loaded only then',
         async () => {
        for (const [kept, positions, sentence] of [
            [won, null, 'Yes: a winning line of 73 commands was found.'],
            [lost, null, 'No: every line from here loses.'],
            [unknown, 20000, 'No winning line was found within the search; this is not a proof.'],
        ]) {
            const page = await openBattle(kept);
            const before = { record: await record(page), state: await state(page),
                             board: await canvasPixels(page) };
            assert.deepEqual(page.searchFiles, [], 'nothing of the search before the first hint');
            const answer = await hint(page, positions);
            const sim = simSolve(before.record, positions);
            assert.deepEqual({ verdict: answer.verdict, line: answer.line,
                               positions: answer.positions }, sim, kept);
            assert.equal(answer.next === null, sim.verdict !== 'win');
            assert.deepEqual([...new Set(page.searchFiles)].sort(),
                             ['solve-worker.js', 'solve.js', 'solve.wasm']);
            assert.equal(await text(page, 'hint-verdict'), sentence);
            await hear(page, 'Searching whether the battle can still be won.');
            await hear(page, sentence);
            assert.equal(await text(page, 'hint-more'), sim.verdict === 'win' ?
                'Show the next press' : null);
            assert.deepEqual({ record: await record(page), state: await state(page),
                               board: await canvasPixels(page) }, before);
            assert.deepEqual(page.errors, []);
            await page.close();
        }
    });

    test('its steps: the next press on the layer with the cursor on it, said; the whole line ' +
         'as a replay from the present command; Back to my battle; the press and Play from here',
         async () => {
        const page = await openBattle(won);
        const before = { record: await record(page), state: await state(page) };
        const { next, line } = await hint(page);
        const layerBefore = await layerPixels(page);
        const board = await canvasPixels(page);
        await page.click('#hint-more');
        assert.deepEqual(await canvasPixels(page), board, 'the board\'s own picture as it was');
        assert.deepEqual(await cursor(page), next);
        assert.match(await text(page, 'hint-next'),
                     new RegExp(`^The next press of the line: column ${next.x}, row ${next.y},`));
        await page.waitForFunction(() => window.vgSaid.some(t =>
            t.startsWith('The next press of the winning line: Column ')));
        const heard = (await said(page)).find(t => t.startsWith('The next press'));
        assert.ok(heard.startsWith(`The next press of the winning line: Column ${next.x}, row ` +
                                   `${next.y}:`), heard);
        // The layer marks the square in the hint's colour, and nowhere else.
        assert.equal(hintMarks(layerBefore).size, 0);
        assert.deepEqual([...hintMarks(await layerPixels(page))], [`${next.x},${next.y}`]);
        assert.equal(await text(page, 'hint-more'), 'Show the whole line');

        await page.click('#hint-more');
        const count = Number(before.record.split('~')[2]);
        const total = Number(line.split('~')[2]);
        assert.equal(await text(page, 'replay-heading'), 'The winning line');
        assert.equal(await text(page, 'replay-place'),
                     `Command ${count} of ${total}: ` +
                     (await page.$eval('#replay-place', p => p.textContent)).split(': ')[1]);
        assert.equal(await state(page), before.state, 'shown at the present command');
        assert.equal(await page.$eval('#record-own', own => own.hidden), true);
        await page.evaluate(n => window.vellumgard.replayTo(n), count + 1);
        const afterNext = await state(page);
        await page.evaluate(n => window.vellumgard.replayTo(n), total);
        assert.match(await state(page), /\tenemies=0\t/);

        // Back to my battle: the battle and its record as they were, the answer still there.
        await page.click('#replay-leave');
        assert.deepEqual({ record: await record(page), state: await state(page) }, before);
        assert.equal(await text(page, 'hint-verdict'),
                     'Yes: a winning line of 73 commands was found.');
        assert.equal(await page.evaluate(key => localStorage.getItem(key), keptBattleKey), won);
        // The next press, pressed: the battle the line's replay showed after it.
        await playPress(page, { kind: 'left', x: next.x * 60 + 30, y: next.y * 60 + 30 });
        assert.equal(await state(page), afterNext);
        assert.equal(await text(page, 'hint-verdict'), null, 'an answer about the battle before');

        // Play from here makes a point of the line the player's own, kept.
        await hint(page);
        await page.click('#hint-more');
        await page.click('#hint-more');
        await page.evaluate(n => window.vellumgard.replayTo(n), count + 5);
        const shown = await state(page);
        await page.click('#play-from');
        assert.equal(await state(page), shown);
        assert.equal((await record(page)).split('~')[2], String(count + 5));
        await page.waitForFunction(key => localStorage.getItem(key) === window.vellumgard.record(),
                                   {}, keptBattleKey);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('the board takes presses while the search runs, which shows its progress; a press ' +
         'cancels it', async () => {
        const page = await openBattle(unknown);
        await hint(page, 1000);  // the worker loaded and its module compiled before the press
        const asked = page.evaluate(() => window.vellumgard.hint().then(
            answer => answer.verdict, error => error.message));
        await page.waitForFunction(() => document.getElementById('hint-progress').value > 0,
                                   { polling: 'mutation' });
        const progress = await text(page, 'hint-verdict');
        assert.match(progress, /^Searching the lines from here: [\d,]+ of 250,000 positions\.$/);
        const dump = await state(page);
        const { x, y } = currentUnit(dump);  // its information box: a command that changes nothing
        await pressBoard(page, 'right', x * 60 + 30, y * 60 + 30);
        await page.waitForSelector('#notice[open]');
        assert.equal(await asked,
                     'the search was cancelled: the battle changed before it was done');
        assert.equal(await page.evaluate(() => window.vellumgard.hint().catch(e => e.message)),
                     'a command is under way: ask once it is over');
        await answerDialog(page, 'OK');
        await waitIdle(page);
        assert.equal(await text(page, 'hint-verdict'),
                     'The search stopped: a command began before it was done. Ask again once it ' +
                     'is over.');
        assert.equal(await state(page), dump);
        // Pressed again, the button asks the battle as it is now.
        await page.click('#hint-ask');
        await page.waitForFunction(() => /^No winning line/.test(
            document.getElementById('hint-verdict').textContent), { timeout: 20000 });
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('H on the board asks, then shows each next step; the board names the key', async () => {
        const page = await openBattle(won);
        const label = await page.$eval('#board-area', area => area.getAttribute('aria-label'));
        assert.match(label, /H asks whether the battle can still be won/);
        assert.equal(await page.$eval('#hint-ask', b => b.getAttribute('aria-keyshortcuts')), 'H');
        await tabToBoard(page);
        await page.keyboard.press('h');
        await hear(page, 'Yes: a winning line of 73 commands was found.');
        const { next } = await hint(page);
        await page.keyboard.press('h');
        await page.waitForFunction(() => window.vgSaid.some(t => t.startsWith('The next press')));
        assert.deepEqual(await cursor(page), next);
        assert.equal(await focused(page), 'board-area');
        await page.keyboard.press('h');
        await page.waitForSelector('#replay:not([hidden])');
        assert.equal(await text(page, 'replay-heading'), 'The winning line');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('Analyse', needsSim, () => {
    test('marks the last win and the point of no return on the replay bar, as ' +
         'vellumgard-sim --analyse finds them, and says them', async () => {
        const page = await startKeyboardBattle(session.browser,
                                               `${session.site.url}index.html#record=${lost}`);
        const verdicts = simAnalyse(lost);
        const lastWin = verdicts.lastIndexOf('win');
        const firstLost = verdicts.indexOf('lost');
        assert.ok(lastWin > 0 && firstLost > lastWin + 1, 'wins, unknowns and a loss');
        await page.click('#analyse');
        const analysed = await page.evaluate(() => window.vellumgard.analyse());
        assert.deepEqual(analysed, { verdicts, lastWin, firstLost });
        const marks = await page.$$eval('#analysis-marks span',
                                        spans => spans.map(s => s.className));
        assert.deepEqual(marks.map(m => m.split(' ')[0]), verdicts);
        assert.ok(marks[lastWin].includes('last-win') && marks[firstLost].includes('first-lost'));
        const unknowns = verdicts.filter(v => v === 'unknown').length;
        const sentence = `A win was still found after command ${lastWin}. It was proved lost ` +
            `after command ${firstLost}: the point of no return. The search could not tell ` +
            `${unknowns} times, marked grey on the bar.`;
        assert.equal(await text(page, 'analysis-line'), sentence);
        await hear(page, `Analysis: ${sentence}`);
        await page.click('#analysis-first-lost');
        assert.match(await text(page, 'replay-place'), new RegExp(`^Command ${firstLost} of `));
        assert.ok((await page.$eval(`#analysis-marks span:nth-child(${firstLost + 1})`,
                                    s => s.className)).includes('shown'));
        assert.equal(await page.evaluate(() => window.vellumgard.analyse().then(a => a.firstLost)),
                     firstLost, 'asked again: the same analysis');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('analyse() outside a replay is refused', async () => {
        const page = await startKeyboardBattle(session.browser, session.site.url);
        assert.equal(await page.evaluate(() => window.vellumgard.analyse().catch(e => e.message)),
                     'no replay is shown: a link with #record= opens one');
        await page.close();
    });
});
