// The battle's record in the page: kept in the browser's storage after every command and resumed
// by the next visit, taken back a command at a time, and what the page does where the browser
// keeps nothing or the kept record does not read. The sim is the reference for every state.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
    answerDialog, battlesDir, canvasPixels, dumpUnits, events, keptBattleKey, nextDialogOrIdle,
    openPage, playCommand, playPress, pressBoard, readScript, runSim, simAvailable, simDumps,
    simPath, simRecord, simReplay, startBattle, state, useBrowserAndSite,
} from './support.mjs';
import {
    commandSaid, currentUnit, cursor, focused, focusShown, hear, said, squareOf,
    startKeyboardBattle,
    tabToBoard, tabToButton, turnLine,
} from './keyboard-support.mjs';

const session = useBrowserAndSite();
const needsSim = simAvailable() ? {} :
    { skip: `no ${simPath}: build the native preset for the comparisons with the sim` };

// The won battle's presses, to the one that wins it (the script goes on after the end).
const presses = readScript('win.script').filter(c => c.kind === 'left');
const setUpDump = () => simDumps(runSim([{ kind: 'state' }]))[0];
// The sim's state dump after each of `commands`.
const dumpsAfter = commands => simDumps(runSim(commands.flatMap(c => [c, { kind: 'state' }])));

const notices = page => page.evaluate(() => window.vellumgard.notices());
const record = page => page.evaluate(() => window.vellumgard.record());
const noteLines = page => page.$$eval('#record-notes p', lines => lines.map(l => l.textContent));
const takeBackState = page => page.$eval('#take-back', b => ({ hidden: b.hidden, disabled: b.disabled }));
// What the page keeps in the browser's storage once the command's end has been dealt with.
const kept = page => page.evaluate(async key => {
    await new Promise(resolve => setTimeout(resolve, 0));
    return localStorage.getItem(key);
}, keptBattleKey);
async function reload(page) {
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.vellumgard.ready);
    await page.evaluate(() => window.vellumgard.setPacing(0));
}
const takeBack = page => page.evaluate(() => window.vellumgard.takeBack());
const takeBackRefusal = page => page.evaluate(() =>
    window.vellumgard.takeBack().then(() => 'taken back', error => error.message));

describe('the won battle played by mouse', needsSim, () => {
    test('survives a reload at press 20, takes back three commands, ends, and is not resumed ' +
         'after its end', async () => {
        const battleLength = Number(simRecord(presses).split('~')[2]);
        assert.equal(battleLength, 45, 'the won battle has 45 commands');
        const page = await startBattle(session.browser, session.site.url);
        const snapshot = async () =>
            ({ dump: await state(page), pixels: await canvasPixels(page), log: await notices(page) });
        const shown = [await snapshot()];  // after each press, as it was shown then
        assert.equal(shown[0].dump, setUpDump());
        for (const press of presses.slice(0, 20)) {
            await playPress(page, press);
            shown.push(await snapshot());
        }

        // A reload: the same battle, the same picture and log, and no dialog shown again.
        assert.equal(await record(page), simRecord(presses.slice(0, 20)));
        assert.equal(await kept(page), await record(page));
        await reload(page);
        assert.deepEqual(await snapshot(), shown[20]);
        assert.deepEqual(await events(page), [{ kind: 'redraw' }], 'the picture alone');
        assert.deepEqual(await noteLines(page), []);

        // Two commands that change nothing: a unit's box, and a press it refuses.
        const ulmi = dumpUnits(shown[20].dump).find(u => u.id === 2);
        const quiet = [{ kind: 'right', x: ulmi.x * 60 + 30, y: ulmi.y * 60 + 30 },
                       { kind: 'left', x: 30, y: 30 }];
        for (const command of quiet) {
            await playPress(page, command);
        }
        const commands = [...presses.slice(0, 20), ...quiet];
        const before = [setUpDump(), ...dumpsAfter(commands)];  // before[i]: after i commands
        assert.deepEqual(before.slice(20), [shown[20].dump, shown[20].dump, shown[20].dump]);
        const changing = commands.map((_, i) => i).filter(i => before[i + 1] !== before[i]);

        // Take back: the button, then the function; each time the battle as it was before the
        // last command that changed it, the picture and the log as they were shown then.
        for (const [k, how] of ['button', 'function', 'function'].entries()) {
            const at = changing.at(-1 - k);
            assert.deepEqual(await takeBackState(page), { hidden: false, disabled: false });
            if (how === 'button') {
                await page.click('#take-back');
            } else {
                await takeBack(page);
            }
            assert.equal(await state(page), before[at], `take back ${k + 1}: command ${at + 1}`);
            assert.deepEqual(await snapshot(), shown[at]);
            assert.equal(await kept(page), simRecord(commands.slice(0, at)));
        }
        const from = changing.at(-3);

        // Not offered while a dialog is open.
        const brannoc = dumpUnits(before[from]).find(u => u.id === 1);
        const box = { kind: 'right', x: brannoc.x * 60 + 30, y: brannoc.y * 60 + 30 };
        const seen = (await events(page)).filter(e => e.kind === 'notice').length;
        await pressBoard(page, box.kind, box.x, box.y);
        assert.equal(await nextDialogOrIdle(page, seen), true, 'Brannoc\'s box');
        assert.equal((await takeBackState(page)).disabled, true);
        assert.equal(await takeBackRefusal(page), 'a command is under way');
        await answerDialog(page, 'OK');
        await page.waitForFunction(() => !document.getElementById('board').hasAttribute('aria-busy'));

        // The rest of the battle, to its end.
        for (const press of presses.slice(from, battleLength)) {
            await playPress(page, press);
        }
        const played = [...commands.slice(0, from), box, ...presses.slice(from, battleLength)];
        assert.equal(await record(page), simRecord(played));
        assert.equal(await state(page), readFileSync(path.join(battlesDir, 'win.final'), 'utf8'));
        assert.deepEqual(await takeBackState(page), { hidden: true, disabled: true });
        assert.equal(await takeBackRefusal(page), 'the battle is over');
        assert.equal(await page.$eval('#share', b => b.disabled), false, 'a won battle is shared');
        assert.equal(await kept(page), null);
        await reload(page);
        assert.equal(await state(page), setUpDump(), 'a new battle');
        assert.deepEqual(await notices(page), []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('take back', needsSim, () => {
    test('undoes the computer\'s turns with the command before them, and goes back to the set-up ' +
         'and no further', async () => {
        const page = await startBattle(session.browser, session.site.url);
        // Poldrum's move, the fifth, hands the turn to the computer's eight units.
        const commands = [...presses.slice(0, 5), { kind: 'left', x: 30, y: 30 }];
        for (const command of commands) {
            await playPress(page, command);
        }
        const after = dumpsAfter(commands);
        assert.equal(after[5], after[4], 'the last press is refused');
        assert.match(after[4], /^state\tcurrent=1\t/, 'the computer has played');
        await takeBack(page);
        assert.equal(await state(page), after[3], 'Poldrum to move, the computer not yet');
        for (let left = 3; left >= 0; --left) {
            await takeBack(page);
            assert.equal(await state(page), left > 0 ? after[left - 1] : setUpDump());
        }
        assert.deepEqual(await notices(page), []);
        assert.deepEqual(await takeBackState(page), { hidden: false, disabled: true });
        assert.equal(await takeBackRefusal(page), 'nothing to take back: the battle is as it began');
        assert.equal(await state(page), setUpDump());
        assert.equal(await kept(page), simRecord([]));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('by keyboard: Take back and Share are reached by Tab with their focus shown; each take ' +
         'back is said, the cursor goes to the unit whose turn it is, and where nothing is left ' +
         'the focus goes on to Share', async () => {
        const page = await startKeyboardBattle(session.browser, session.site.url);
        const commands = presses.slice(0, 2);
        for (const command of commands) {
            await playPress(page, command);
        }
        const after = [setUpDump(), ...dumpsAfter(commands)];
        await tabToBoard(page);
        assert.deepEqual(await tabToButton(page, 'share'), ['take-back', 'share']);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.ok(await focusShown(page), 'Take back shows its focus');
        for (let left = commands.length - 1; left >= 0; --left) {
            const from = (await said(page)).length;
            await page.keyboard.press('Enter');
            const words = commandSaid(after[left], after[left + 1], commands[left]);
            assert.ok(words, 'a command that changed the battle');
            await hear(page, `Took back: ${words} ` + turnLine(after[left]), from);
            assert.equal(await state(page), after[left]);
            const { x: atX, y: atY } = currentUnit(after[left]);
            assert.deepEqual(await cursor(page), { x: atX, y: atY });
        }
        assert.deepEqual(await takeBackState(page), { hidden: false, disabled: true });
        assert.equal(await focused(page), 'share');
        assert.ok(await focusShown(page), 'Share shows its focus');
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

test('a battle ended by File > Exit, Yes, is not resumed: the next visit begins a new one',
     async () => {
    const page = await startBattle(session.browser, session.site.url);
    await playPress(page, presses[0]);
    assert.notEqual(await kept(page), null);
    await page.click('#file-menu');
    await playCommand(page, () => page.click('#exit-command'), { answer: () => 'Yes' });
    assert.equal(await page.$eval('#battle-over', over => over.hidden), false);
    assert.equal(await kept(page), null);
    await reload(page);
    assert.match(await state(page), /^state\tcurrent=1\tplayers=5\tenemies=8\tqueue=1,2,3,4,5,/);
    assert.deepEqual(await noteLines(page), []);
    assert.deepEqual(page.errors, []);
    await page.close();
});

describe('where the browser keeps nothing', needsSim, () => {
    const cannotKeep = 'This browser does not let the page keep the battle (its storage is off or ' +
        'full): a reload or a closed tab loses it.';
    const cases = [
        {
            name: 'storage turned off (every use of localStorage throws)',
            before: () => {
                Object.defineProperty(window, 'localStorage', {
                    configurable: true,
                    get() {
                        throw new DOMException('The page may not use storage.', 'SecurityError');
                    },
                });
            },
            linesAtStart: 1,
        },
        {
            name: 'storage full (nothing more is written)',
            before: () => {
                Storage.prototype.setItem = () => {
                    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
                };
            },
            linesAtStart: 0,
        },
    ];
    for (const { name, before, linesAtStart } of cases) {
        test(`${name}: the battle plays as ever, and the page says once that it cannot keep it`,
             async () => {
            const page = await startBattle(session.browser, session.site.url, { before });
            assert.deepEqual(await noteLines(page), linesAtStart ? [cannotKeep] : []);
            for (const press of presses.slice(0, 6)) {
                await playPress(page, press);
            }
            assert.equal(await state(page), dumpsAfter(presses.slice(0, 6)).at(-1));
            assert.deepEqual(await noteLines(page), [cannotKeep]);
            await takeBack(page);
            assert.equal(await state(page), dumpsAfter(presses.slice(0, 5)).at(-1));
            assert.deepEqual(await noteLines(page), [cannotKeep]);
            const line = await page.$eval('#record-notes', notes => {
                const board = document.getElementById('board').getBoundingClientRect();
                const r = notes.getBoundingClientRect();
                return { shown: r.height > 0, outside: r.left >= board.right || r.top >= board.bottom };
            });
            assert.deepEqual(line, { shown: true, outside: true });
            await reload(page);
            assert.equal(await state(page), setUpDump());
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('a kept record that does not read', needsSim, () => {
    const good = () => simRecord(presses.slice(0, 3));
    const cases = [
        ['played by rules this version does not have', text => text.replace(/^2~[^~]+~/, '2~9~')],
        ['damaged', text => text.slice(0, -1) + (text.endsWith('0') ? '1' : '0')],
        ['not a record at all', () => '{"battle": 3}'],
    ];
    for (const [name, spoil] of cases) {
        test(`${name}: a new battle begins, and the page says so in one line`, async () => {
            const text = spoil(good());
            const { reason } = simReplay(text);
            assert.ok(reason, `the sim does not read ${text} either`);
            const page = await openPage(session.browser, session.site.url, {
                resume: true,
                before: new Function(
                    `localStorage.setItem(${JSON.stringify(keptBattleKey)}, ${JSON.stringify(text)})`),
            });
            await page.evaluate(() => window.vellumgard.ready);
            assert.equal(await state(page), setUpDump());
            assert.deepEqual(await noteLines(page), [
                `The battle kept from an earlier visit cannot be resumed, so a new one begins. ${reason}`,
            ]);
            assert.deepEqual(await events(page), [{ kind: 'redraw' }]);
            assert.equal(await kept(page), null, 'forgotten');
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});
