// Commands and pacing: one command at a time, as the window takes no press and no menu command
// while its message box is open; the computer's turns paced one unit after another, which a press
// or a key plays out at once; the battle's end; and the battle shown played again from its record.
import { boardPixels } from './fit.js';
import * as glue from './glue.js';
import { showLog } from './log.js';
import { closeMenu, disableMenu } from './menu.js';
import { refresh } from './panels.js';
import { showProblem } from './problem.js';
import { endLine, failure } from './sentences.js';
import { squares, state, tell } from './state.js';

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const canvas = byId('board');
const board = byId('board-area');
const battleOver = byId('battle-over');
const battleOverLine = byId('battle-over-line');
const newBattle = byId('new-battle');

/** @type {(() => void) | null} ends the pause under way */
let wake = null;

/**
 * Starts `entry` unless a command is under way or the battle is over.
 * @param {string} entry
 * @param {number[]} args
 */
export function run(entry, args) {
    if (!glue.started() || state.running || state.ended || state.problem) {
        return;
    }
    state.running = true;
    state.skipping = false;
    if (entry === 'vg_left_press') {
        state.commandStart = state.battle;  // the last refresh: nothing changes between commands
    }
    canvas.setAttribute('aria-busy', 'true');
    tell('commandStart', entry);
    let done;
    try {
        done = glue.command(entry, args);
    } catch (error) {
        done = Promise.reject(error);
    }
    Promise.resolve(done).then(() => {
        state.running = false;
        refresh();
        canvas.removeAttribute('aria-busy');
        tell('commandDone', entry);
    }, error => showProblem('Vellumgard stopped with an error: ' + failure(error)));
}

/**
 * A press on square (column, row), as the mouse's at its middle; while the computer's turns are
 * being paced, it only plays the rest of them at once.
 * @param {'left' | 'right'} kind
 * @param {number} column
 * @param {number} row
 */
export function pressSquare(kind, column, row) {
    const side = boardPixels / squares;
    /** @param {number} square */
    const middle = square => square * side + side / 2;
    if (state.running) {
        skipPacing();
    } else {
        run(kind === 'right' ? 'vg_right_press' : 'vg_left_press', [middle(column), middle(row)]);
    }
}

/**
 * A press on the board pixel (x, y), or while the computer's turns are paced, the rest of them
 * at once.
 * @param {'vg_left_press' | 'vg_right_press'} entry
 * @param {number[] | null} pixel
 */
export function pressPixel(entry, pixel) {
    if (state.running) {
        skipPacing();
    } else if (pixel) {
        run(entry, pixel);
    }
}

export function skipPacing() {
    if (state.running) {
        state.skipping = true;
        wake?.();
    }
}

/**
 * Whether a command may start now: the battle begun and not over, none under way (and so no
 * dialog open).
 */
export const idle = () => glue.started() && !state.running && !state.ended && !state.problem;

/**
 * Milliseconds per computer-side unit; 0 plays the computer's turns at once.
 * @param {number} ms
 */
export function setPacing(ms) {
    if (!Number.isFinite(ms) || ms < 0) {
        throw new RangeError('setPacing takes a number of milliseconds, 0 or more');
    }
    state.pacingMs = ms;
}

/** Whether the computer's turns of this command are paced (the module asks). */
export const paces = () => state.pacingMs > 0 && !state.skipping;

/**
 * Before computer-side unit `unitId` plays its turn: the battle as it stands is on the canvas; the
 * unit is marked on the layer for the page's pause, which a press or a key cuts short, together
 * with every pause left in this command.
 * @param {number} unitId
 * @returns {Promise<void>}
 */
export function pause(unitId) {
    state.acting = unitId;
    refresh();
    return new Promise(resolve => {
        const timer = setTimeout(() => wake?.(), state.pacingMs);
        wake = () => {
            clearTimeout(timer);
            wake = null;
            state.acting = 0;
            resolve();
        };
    });
}

/** The battle is over (the module tells): how it ended, and New battle for the board's presses. */
export function endBattle() {
    state.ended = true;
    closeMenu();
    disableMenu(true);
    board.classList.add('ended');
    battleOverLine.textContent = endLine(glue.battle());
    battleOver.hidden = false;
    newBattle.focus();
    refresh();
    tell('end', battleOverLine.textContent);
}

/**
 * The battle played again from its record (taken back, a replay's step), its picture already on
 * the canvas: its log, no trail of an earlier press, and the layer and the panels; then
 * `sentence`, what the page now shows, and the boxes of the command shown last are said.
 * @param {[string, string, boolean][]} log
 * @param {string} sentence
 * @param {string[][]} [notices] [[caption, text], …]
 */
export function showBattle(log, sentence, notices = []) {
    showLog(log);
    state.commandStart = null;
    refresh();
    tell('replayed', sentence, notices);
}

document.addEventListener('keydown', event => {
    if (wake && !['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) {
        skipPacing();
    }
});
byId('exit-command').addEventListener('click', () => {
    closeMenu();
    run('vg_exit_command', []);
});
newBattle.addEventListener('click', () => location.reload());
