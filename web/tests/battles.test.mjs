// Whole battles played with the real mouse on the canvas: every dialog, every picture, every
// state the script asks for and the end, in the order the sim prints them for the same presses.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    canvasPixels, events, playPress, readExpected, readScript, startBattle, state,
    useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

for (const battle of ['win', 'lose']) {
    test(`the ${battle === 'win' ? 'won' : 'lost'} battle of ${battle}.script`, async () => {
        const page = await startBattle(session.browser, session.site.url);
        const script = readScript(`${battle}.script`);
        const isOver = () => page.$eval('#battle-over', over => !over.hidden);

        const shown = [];
        let seen = 1;  // the page's first picture, which is no press's
        const takeEvents = async () => {
            const all = await events(page);
            shown.push(...all.slice(seen));
            seen = all.length;
        };
        let played = 0;
        while (played < script.length && !await isOver()) {
            const command = script[played++];
            if (command.kind === 'state') {
                shown.push({ kind: 'state', dump: await state(page) });
                continue;
            }
            assert.ok(['left', 'right'].includes(command.kind), `a press: ${command.kind}`);
            await playPress(page, command);
            await takeEvents();
        }
        assert.ok(await isOver(), 'the battle has ended');

        const expected = readExpected(`${battle}.expected`);
        assert.deepEqual(expected.at(-1), { kind: 'close' });
        // The rules draw nothing after their end notice; the page then shows the battle as it
        // ended, in one picture more.
        assert.deepEqual(shown, [...expected.slice(0, -1), { kind: 'redraw' }]);

        // The end: the final picture stays, dimmed, under the line that says who won and a button
        // for a new battle.
        const end = await page.evaluate(() => ({
            ended: document.querySelector('.board').classList.contains('ended'),
            line: document.querySelector('#battle-over p').textContent,
            button: document.querySelector('#battle-over button').textContent,
            visible: document.getElementById('battle-over').getClientRects().length > 0,
            dimmed: getComputedStyle(document.getElementById('board')).filter !== 'none',
            fileMenu: document.getElementById('file-menu').disabled,
        }));
        assert.deepEqual(end, {
            ended: true,
            line: battle === 'win' ? 'You won: all eight computer-side units are defeated.' :
                'You lost: all five of your units have fallen.',
            button: 'New battle', visible: true, dimmed: true, fileMenu: true,
        });

        // Nothing reaches the battle any more: the script's presses after the end, which the sim
        // never reads, and one of each button.
        const last = await canvasPixels(page);
        const dump = await state(page);
        const afterEnd = script.slice(played).filter(c => c.kind === 'left' || c.kind === 'right');
        for (const command of [...afterEnd, { kind: 'left', x: 30, y: 630 },
                               { kind: 'right', x: 30, y: 630 }]) {
            await playPress(page, command);
        }
        assert.equal(await state(page), dump);
        assert.equal((await events(page)).length, seen);
        assert.ok((await canvasPixels(page)).equals(last));

        // A new battle starts from the set-up.
        await Promise.all([page.waitForNavigation(), page.click('#new-battle')]);
        await page.evaluate(() => window.vellumgard.ready);
        assert.match(await state(page), /^state\tcurrent=1\tplayers=5\tenemies=8\t/);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
}
