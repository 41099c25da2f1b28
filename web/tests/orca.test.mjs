// The page with a real screen reader: Orca over the browser on a desktop of the test's own, keys
// sent as a player's keyboard sends them, and what Orca spoke read from its debug file. A player
// hears the board's name as the focus arrives on it, the cursor's square at each arrow key, each
// box's caption and text while it is open and not again once answered, and a whole turn's
// notices in order, then whose turn it is.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { noticeLine, turnLine } from './keyboard-support.mjs';
import { missingTools, startScreenReader } from './orca-support.mjs';
import {
    engine, guideSeenKey, keptBattleKey, readScript, runSim, serveSite, simAvailable, simDumps,
    simEvents, simPath, simRecord,
} from './support.mjs';

const missing = missingTools();
const skip = missing.length ? `not on this machine: ${missing.join(', ')} (scripts/deps.sh)` :
    !simAvailable() ? `no ${simPath}: build the native preset` : false;

const waitMs = 10000;  // bounds each wait on what Orca says; a wait ends as soon as it is said

const onBrannoc = 'Column 0, row 10: Brannoc, yours, 120 hit points, whose turn it is, on grass: ' +
    'Brannoc waits, Charge 0 to 1';

describe(`Orca over ${engine}`, { skip }, () => {
    let session = null;
    let site = null;
    let boardName = '';

    before(async () => {
        site = await serveSite();
        session = await startScreenReader(site.url, { engine });
        await waitForPage();
        // The browser's profile is new: the page opens with the guide a first visit shows. These
        // tests hear a player who has read it, at a visit after the first.
        if (await page().$eval('#guide', guide => guide.open)) {
            await page().evaluate(key => localStorage.setItem(key, 'true'), guideSeenKey);
            await page().reload({ waitUntil: 'load' });
            await waitForPage();
        }
        boardName = await page().$eval('#board-area', area => area.getAttribute('aria-label'));
        await heard("Brannoc's turn, 120 hit points", 0);
    });
    after(async () => {
        await session?.stop();
        await site?.close();
    });

    const page = () => session.page;
    const mark = () => session.spoken().length;

    async function waitForPage() {
        await page().waitForFunction(() => window.vellumgard, { timeout: waitMs });
        await page().evaluate(() => window.vellumgard.ready);
        await page().evaluate(() => window.vellumgard.setPacing(0));
    }

    // Waits until Orca has spoken a line that `wanted` matches (a text is matched whole) since
    // line `from`; the number of that line.
    async function heard(wanted, from, what = JSON.stringify(wanted)) {
        const matches = typeof wanted === 'string' ? line => line === wanted : wanted;
        const end = Date.now() + waitMs;
        for (;;) {
            const lines = session.spoken();
            const at = lines.findIndex((line, i) => i >= from && matches(line));
            if (at >= 0) {
                return at;
            }
            if (Date.now() > end) {
                assert.fail(`Orca did not say ${what}; it said ${JSON.stringify(lines.slice(from))}`);
            }
            await new Promise(resolve => setTimeout(resolve, 50));
        }
    }

    async function until(what, check) {
        try {
            await page().waitForFunction(check, { timeout: waitMs, polling: 50 });
        } catch {
            assert.fail(`timed out waiting for ${what}; Orca said ${JSON.stringify(
                session.spoken().slice(-12))}`);
        }
    }

    const focusedId = () => page().evaluate(() => document.activeElement?.id ?? '');
    const cursorAt = () => page().evaluate(() => window.vellumgard.cursor());

    // Tab (or Shift+Tab) until `id` has the focus, as a player would.
    async function tabTo(id, key = 'Tab') {
        for (let tabs = 0; tabs < 10; ++tabs) {
            if (await focusedId() === id) {
                return;
            }
            const before = await focusedId();
            session.key(key);
            await until(`the focus to leave #${before}`,
                        `(document.activeElement?.id ?? '') !== ${JSON.stringify(before)}`);
        }
        assert.fail(`ten presses of ${key} did not reach #${id}`);
    }

    // The board's name as Orca says it: the name, perhaps followed by what the board is.
    const isBoardName = line => line.startsWith(boardName);
    const count = (lines, matches) => lines.filter(matches).length;

    test('names the board once as the focus arrives, and the arrow keys reach the page, also ' +
         'from browse mode', async () => {
        let from = mark();
        await tabTo('board-area');
        const cursorSaid = await heard(onBrannoc, from);
        const nameSaid = await heard(isBoardName, from, 'the board\'s name');
        const arrival = session.spoken().slice(from, Math.max(cursorSaid, nameSaid) + 1);
        assert.equal(count(arrival, isBoardName), 1, JSON.stringify(arrival));

        from = mark();
        session.key('Up');
        await heard('Column 0, row 9: grass, lit: Brannoc can move here', from);
        assert.deepEqual(await cursorAt(), { x: 0, y: 9 });

        // Onward to the square's panel, which Orca reads in its browse mode, and back: the board
        // is named again, and the arrows are the page's at once.
        from = mark();
        await tabTo('square-panel');
        await heard('Browse mode', from);
        from = mark();
        await tabTo('board-area', 'shift+Tab');
        await heard(isBoardName, from, 'the board\'s name');
        from = mark();
        session.key('Down');
        await heard(onBrannoc, from);
        assert.deepEqual(await cursorAt(), { x: 0, y: 10 });
    });

    test('says a box\'s caption and text while it is open, and not again once answered',
         async () => {
        for (const key of ['Up', 'Up']) {
            const from = mark();
            session.key(key);
            await heard(line => line.startsWith('Column 0, row '), from, 'the cursor\'s square');
        }
        await until('the cursor on column 0, row 8',
                    () => window.vellumgard.cursor().y === 8);
        const from = mark();
        session.key('Return');
        await heard('NO: Out of range', from);
        assert.ok(await page().$eval('#notice', dialog => dialog.open), 'heard while it is open');
        session.key('Return');
        await until('the box to close and the board to have the focus',
                    () => !document.getElementById('notice').open &&
                          document.activeElement?.id === 'board-area');
        // What was still to say is said before the square the next arrow key reaches.
        const arrow = mark();
        session.key('Down');
        const next = await heard('Column 0, row 9: grass, lit: Brannoc can move here', arrow);
        const since = session.spoken().slice(from, next + 1);
        assert.equal(count(since, line => /\bNO\b.*Out of range/.test(line)), 1,
                     JSON.stringify(since));
    });

    // Poldrum steps forward as the won battle's fifteenth press, and the computer's turn that
    // follows shows two boxes: an attack and Poldrum's fall.
    test('says a whole turn\'s notices in order, each while its box is open, then whose turn ' +
         'it is', async () => {
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        const played = presses.slice(0, 14);
        const press = presses[14];
        const playedOutput = runSim([...played, { kind: 'state' }]);
        const before = simEvents(playedOutput).filter(e => e.kind === 'notice').length;
        const output = runSim([...played, press, { kind: 'state' }]);
        const notices = simEvents(output).filter(e => e.kind === 'notice').slice(before);
        assert.ok(notices.length >= 2, JSON.stringify(notices));
        const turn = turnLine(simDumps(output)[0]);

        // The battle of the first fourteen presses, resumed as a reload resumes the kept one, with
        // the computer's turns in boxes (a new player has them in the log), as the window has them.
        await page().evaluate((key, text) => {
            localStorage.setItem(key, text);
            localStorage.setItem('vellumgard.computerTurns', 'boxes');
        }, keptBattleKey, simRecord(played));
        let from = mark();
        await page().reload({ waitUntil: 'load' });
        await waitForPage();
        await heard(line => line.endsWith(turnLine(simDumps(playedOutput)[0])), from,
                    'whose turn it is in the resumed battle');
        await tabTo('board-area');
        const [x, y] = [Math.floor(press.x / 60), Math.floor(press.y / 60)];
        const at = await cursorAt();
        const keys = [...Array(Math.abs(x - at.x)).fill(x > at.x ? 'Right' : 'Left'),
                      ...Array(Math.abs(y - at.y)).fill(y > at.y ? 'Down' : 'Up')];
        for (const key of keys) {
            session.key(key);
        }
        await until(`the cursor on column ${x}, row ${y}`,
                    `window.vellumgard.cursor().x === ${x} && window.vellumgard.cursor().y === ${y}`);

        from = mark();
        session.key('Return');
        for (const { caption, text } of notices) {
            const line = noticeLine(caption, text);
            await heard(line, from);
            const shown = () => page().$eval('#notice', dialog => dialog.open &&
                dialog.querySelector('#notice-caption').textContent + '\n' +
                dialog.querySelector('#notice-text').textContent);
            assert.equal(await shown(), `${caption}\n${text}`, `${line}: heard while its box is open`);
            session.key('Return');
            await until(`the box "${line}" to be answered`, `(() => {
                const dialog = document.getElementById('notice');
                return !dialog.open || dialog.querySelector('#notice-text').textContent !==
                    ${JSON.stringify(text)};
            })()`);
        }
        await heard(turn, from);
        const expected = [...notices.map(({ caption, text }) => noticeLine(caption, text)), turn];
        const told = session.spoken().slice(from).filter(line => expected.includes(line));
        assert.deepEqual(told, expected);
    });

    test('says Exit\'s question once while it is open, then the end', async () => {
        const from = mark();
        session.key('alt+f');
        await until('the File menu', () => document.activeElement?.id === 'exit-command');
        session.key('Return');
        await heard('Exit: Quit the Program?', from);
        assert.ok(await page().$eval('#notice', dialog => dialog.open));
        session.key('Return');  // Yes
        const end = await heard('The battle is over.', from);
        const since = session.spoken().slice(from, end + 1);
        assert.equal(count(since, line => line.includes('Quit the Program?')), 1,
                     JSON.stringify(since));
    });
});
