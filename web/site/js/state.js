// The page's state: one object that every module reads, each field written by the one module named
// beside it, and the page's events, named here with what they carry. A module that must tell one
// above it in the import order (the keyboard, the record) tells through an event; everything else
// is a plain call down the order.

// The module's answers, as web/module/BattleJson.d.ts describes them.
/** @typedef {import('../../module/BattleJson.js').Unit} Unit */
/** @typedef {import('../../module/BattleJson.js').Battle} Battle */
/** @typedef {import('../../module/BattleJson.js').Ground} Ground */
/** @typedef {import('../../module/BattleJson.js').Forecast} Forecast */
/** @typedef {import('../../module/BattleJson.js').Reply} Reply */
/**
 * A shared battle shown as a replay, until played from; or a winning line the search found, shown
 * over the player's battle (`line`), until played from or left.
 * @typedef {{ commands: number, shown: number, ended: boolean, playing: number, line: boolean }}
 *   Replay
 */

/** Columns and rows of the play area. */
export const squares = 12;

/**
 * @type {{
 *   running: boolean, skipping: boolean, acting: number, pacingMs: number,
 *   commandStart: Battle | null, ended: boolean,
 *   problem: string | null,
 *   battle: Battle | null, ground: Ground | null, hovered: number[] | null,
 *   forecast: Forecast | null, reply: Reply | null,
 *   showReach: boolean, computerTurns: 'boxes' | 'log', showReply: boolean,
 *   layerRatio: number,
 *   cursor: { x: number, y: number }, keyboardEngaged: boolean,
 *   replay: Replay | null,
 *   hintSquare: { x: number, y: number } | null,
 * }}
 */
export const state = {
    // commands.js: a command is under way, perhaps waiting on a dialog; the player has skipped the
    // rest of its pacing; the computer-side unit the pause under way is about to play; the pause
    // per computer-side unit; vg_battle as the last left press began; the battle is over.
    running: false,
    skipping: false,
    acting: 0,
    pacingMs: 250,
    commandStart: null,
    ended: false,
    // problem.js: the sentence the page shows in place of the battle, once it cannot go on.
    problem: null,
    // panels.js: vg_battle as of the last refresh, vg_board, the square [column, row] the pointer,
    // a finger or the cursor rests on, and vg_forecast for it as of the last refresh, and
    // vg_reply for it where the player shows the computer's reply.
    battle: null,
    ground: null,
    hovered: null,
    forecast: null,
    reply: null,
    // settings.js: the player's settings.
    showReach: false,
    computerTurns: 'log',
    showReply: false,
    // fit.js: the layer's device pixels per CSS pixel.
    layerRatio: 1,
    // keyboard.js: the cursor's square; the board is played by keyboard (the cursor shows).
    cursor: { x: 0, y: 0 },
    keyboardEngaged: false,
    // replay.js: the shared battle or the winning line shown, or null.
    replay: null,
    // hint.js: the square of the next press of the winning line the hint shows, or null.
    hintSquare: null,
};

/**
 * The page's events and what each carries:
 * - commandStart (entry): a command begins (commands.js).
 * - commandDone (entry): it has ended and its end is shown (commands.js).
 * - replayed (sentence, notices): the battle is shown played again from its record, taken back or
 *   a replay's step, with what the page now shows and the boxes of the command shown last
 *   (commands.js).
 * - end (line): the battle is over, with the line that says how (commands.js).
 * - problem (sentence): the page cannot go on (problem.js).
 * - hintKey (): the board's key for "Can I still win?" was pressed (keyboard.js).
 * @typedef {{ commandStart: [string], commandDone: [string],
 *   replayed: [string, string[][]], end: [string], problem: [string], hintKey: [] }} PageEvents
 */

/** @type {{ [K in keyof PageEvents]: ((...args: PageEvents[K]) => void)[] }} */
const listeners = {
    commandStart: [], commandDone: [], replayed: [], end: [], problem: [], hintKey: [],
};

/**
 * @template {keyof PageEvents} K
 * @param {K} name
 * @param {(...args: PageEvents[K]) => void} listener
 */
export function on(name, listener) {
    listeners[name].push(listener);
}

/**
 * @template {keyof PageEvents} K
 * @param {K} name
 * @param {PageEvents[K]} args
 */
export function tell(name, ...args) {
    for (const listener of listeners[name]) {
        listener(...args);
    }
}
