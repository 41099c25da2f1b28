// What the keyboard's and the screen reader's tests share: the board reached with Tab, the
// cursor walked with the arrow keys, keys pressed as a keyboard sends them, every dialog of a
// command answered with Enter, and the live region's texts as they were set.
import assert from 'node:assert/strict';

import {
    dumpUnits, events, isFirefox, nextDialogOrIdle, openPage, startBattle,
} from './support.mjs';

export const squareOf = (x, y) => [Math.floor(x / 60), Math.floor(y / 60)];
export const cursor = page => page.evaluate(() => window.vellumgard.cursor());
export const focused = page => page.evaluate(() => document.activeElement?.id || '');

// Runs in the page before its own scripts: every text of the live regions (the page's, and the
// dialog's own while it is open), '' when one is emptied.
function recordLiveRegion() {
    window.vgSaid = [];
    document.addEventListener('DOMContentLoaded', () => {
        for (const region of document.querySelectorAll('#announcer, #notice-announcer')) {
            new MutationObserver(() => window.vgSaid.push(region.textContent))
                .observe(region, { childList: true, characterData: true, subtree: true });
        }
    });
}
export const said = page => page.evaluate(() => window.vgSaid.slice());

// Waits until the live region has said `text` since its first `from` texts. It reads one text in
// a fifth of a second, and the tests answer faster than that: it may be some way behind.
export async function hear(page, text, from = 0) {
    try {
        await page.waitForFunction((text, from) => window.vgSaid.slice(from).includes(text),
                                   { timeout: 30000 }, text, from);
    } catch {
        assert.fail(`not heard: ${JSON.stringify(text)}; heard ${JSON.stringify(
            (await said(page)).slice(from).filter(Boolean))}`);
    }
}

// A notice as the live region says it: "Battle Ensues! Brannoc attacks ...", "Exit: Quit ...".
export const noticeLine = (caption, text) =>
    /[!?.:]$/.test(caption) ? `${caption} ${text}` : `${caption}: ${text}`;

// The player's units, ids 1 to 5; the unit whose turn it is in a state dump, and its turn as the
// live region says it after a command.
export const playerNames = ['Brannoc', 'Ulmi', 'Vashel', 'Ennet', 'Poldrum'];
export const currentUnit = dump =>
    dumpUnits(dump).find(u => u.id === Number(/^state\tcurrent=(\d+)/.exec(dump)[1]));
export function turnLine(dump) {
    const { id, hp } = currentUnit(dump);
    return `${playerNames[id - 1]}'s turn, ${hp} hit point${hp === 1 ? '' : 's'}`;
}

// Every unit's name by id, and a command of the board's pixels {kind, x, y} named as the battle
// had it, read from the sim's state dumps before and after it; a refused press by the text of its
// notice, `refusal`.
export const unitNames = [...playerNames,
                          ...Array.from({ length: 8 }, (_, i) => `Evil Guy #${i + 1}`)];
export function commandSaid(before, after, { kind, x: px, y: py }, refusal = '') {
    const [x, y] = [Math.floor(px / 60), Math.floor(py / 60)];
    const actor = currentUnit(before);
    const was = dumpUnits(before);
    const on = was.find(u => u.hp > 0 && u.x === x && u.y === y);
    const name = unit => unitNames[unit.id - 1];
    if (kind === 'right') {
        return on ? `Information on ${name(on)}.` : `A right press on column ${x}, row ${y}.`;
    }
    const now = dumpUnits(after);
    const refused = `${name(actor)}'s press on column ${x}, row ${y} is refused: ` +
        `\u201c${refusal}\u201d.`;
    if (!on) {
        const moved = now.find(u => u.id === actor.id);
        return moved.x === x && moved.y === y ? `${name(actor)} moves to column ${x}, row ${y}.` :
            refused;
    }
    if (on.id === actor.id) {
        return `${name(actor)} waits.`;
    }
    if (on.id > 5) {
        return Math.abs(on.x - actor.x) + Math.abs(on.y - actor.y) === 1 ?
            `${name(actor)} attacks ${name(on)}.` : refused;
    }
    const gift = now.find(u => u.id === on.id).hp - on.hp;
    const points = `${gift} hit point${gift === 1 ? '' : 's'}`;
    return gift > 0 ? `${name(actor)} gives ${name(on)} ${points}.` :
        `${name(actor)} cannot give health to ${name(on)}, and the turn passes.`;
}

// Whether the focused element shows its focus: an outline of some width, or a ring's colour.
export const focusShown = page => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
});

// The battle begun (or the page opened), the live region recorded.
export const startKeyboardBattle = (browser, url, options = {}) =>
    startBattle(browser, url, { ...options, before: recordLiveRegion });
export const openKeyboardPage = (browser, url, options = {}) =>
    openPage(browser, url, { ...options, before: recordLiveRegion });

// A key as the keyboard sends it: 'Shift+F10', 'Alt+KeyF' and the like hold the first part down.
// WebDriver's keys have no context-menu key, so in Firefox (driven over WebDriver BiDi) that one
// is sent to the focused element as the keydown the key makes; the page's handler is the same.
export async function pressKey(page, key) {
    if (key === 'ContextMenu' && isFirefox) {
        await page.evaluate(() => (document.activeElement ?? document.body).dispatchEvent(
            new KeyboardEvent('keydown', { key: 'ContextMenu', code: 'ContextMenu', bubbles: true,
                                           cancelable: true })));
        return;
    }
    const [modifier, name] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
    if (modifier) {
        await page.keyboard.down(modifier);
    }
    await page.keyboard.press(name);
    if (modifier) {
        await page.keyboard.up(modifier);
    }
}

// Tab from wherever the focus is until the board has it; the number of Tabs. From the end of the
// page, Firefox goes through its own window's stops before it comes back to the page's first.
export async function tabToBoard(page) {
    for (let tabs = 1; tabs <= 17; ++tabs) {
        await page.keyboard.press('Tab');
        if (await focused(page) === 'board-area') {
            return tabs;
        }
    }
    throw new Error('seventeen Tabs did not reach the board');
}

// Tab from wherever the focus is until `id` has it; the buttons it went through on the way, `id`
// last. (Firefox also stops on the panels, which scroll.)
export async function tabToButton(page, id) {
    const buttons = [];
    for (let tabs = 1; tabs <= 10; ++tabs) {
        await page.keyboard.press('Tab');
        const stop = await page.evaluate(() =>
            document.activeElement?.matches('button') ? document.activeElement.id : null);
        if (stop) {
            buttons.push(stop);
        }
        if (stop === id) {
            return buttons;
        }
    }
    throw new Error(`ten Tabs did not reach #${id}: ${buttons.join(' ')}`);
}

// The arrow keys that take the cursor to square [x, y], pressed; their number.
export async function walkCursor(page, [x, y]) {
    const at = await cursor(page);
    const keys = [
        ...Array(Math.abs(x - at.x)).fill(x > at.x ? 'ArrowRight' : 'ArrowLeft'),
        ...Array(Math.abs(y - at.y)).fill(y > at.y ? 'ArrowDown' : 'ArrowUp'),
    ];
    for (const key of keys) {
        await page.keyboard.press(key);
    }
    return keys.length;
}

// Presses `key` on the board, then answers every dialog the command opens with Enter until the
// command has finished. Returns the dialogs it answered.
export async function keyCommand(page, key) {
    const answered = [];
    let seen = (await events(page)).filter(e => e.kind === 'notice').length;
    await pressKey(page, key);
    while (await nextDialogOrIdle(page, seen)) {
        const notices = (await events(page)).filter(e => e.kind === 'notice');
        seen = notices.length;
        answered.push(notices.at(-1));
        await page.keyboard.press('Enter');
    }
    return answered;
}
