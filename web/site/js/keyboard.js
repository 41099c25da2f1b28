// The battle by keyboard and with a screen reader: a cursor on the board that the arrow keys move,
// Enter, Space and I as presses on its square, and the live region told each turn and what the
// cursor stands on. What it says of a square comes from the rules through the page: the unit, the
// ground, whether the picture shows it lit, and what a left press there would do (the forecast).
import { pressSquare } from './commands.js';
import * as glue from './glue.js';
import { drawLayer } from './layer.js';
import { announce } from './live.js';
import { restOn } from './panels.js';
import { noticeLine, replyPhrase, squareSentence, turnLine, unitById } from './sentences.js';
import { on, squares, state, tell } from './state.js';

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const area = byId('board-area');
const canvas = byId('board');
const fileItems = byId('file-items');
const dialog = byId('notice');
const squareHeading = byId('square-heading');

let cursorRests = false;  // the square's panel shows the cursor's square, not the pointer's
/** @type {string | null} the state dump as the command under way began */
let stateBefore = null;
let keyMenuUntil = 0;     // a key's right press: the browser's menu that may follow is refused
let saidReplayed = false; // a replay has said its first step, with its turn line

/** The keyboard cursor's square. */
export const cursorSquare = () => ({ x: state.cursor.x, y: state.cursor.y });

/** @param {number} x @param {number} y */
function sentenceOf(x, y) {
    const battle = /** @type {import('./state.js').Battle} */ (state.battle);
    const ground = /** @type {import('./state.js').Ground} */ (state.ground);
    const press = battle.ended || state.running ? null : glue.forecast(x, y);
    const sentence = squareSentence(battle, ground, x, y, press);
    // Where the player shows the computer's reply, it is said after what the press itself does.
    const reply = press && state.showReply ? glue.reply(x, y) : null;
    const then = reply ? replyPhrase(battle, reply) : '';
    return then ? `${sentence}. ${then}` : sentence;
}

// The cursor's square is what the square's panel, the forecast and the layer point at.
function restOnCursor() {
    cursorRests = true;
    squareHeading.textContent = 'Under the cursor';
    restOn([state.cursor.x, state.cursor.y]);
    drawLayer();
}

/**
 * Puts the cursor on square (x, y), which the square's panel then shows, and says `lead` and the
 * square's sentence (the hint's next press).
 * @param {number} x
 * @param {number} y
 * @param {string} lead
 */
export function cursorTo(x, y, lead) {
    state.cursor = { x, y };
    restOnCursor();
    announce(`${lead} ${sentenceOf(x, y)}`, { kind: 'cursor' });
}

/** @param {number} x @param {number} y */
function moveCursor(x, y) {
    state.cursor = {
        x: Math.min(squares - 1, Math.max(0, x)), y: Math.min(squares - 1, Math.max(0, y)),
    };
    restOnCursor();
    announce(sentenceOf(state.cursor.x, state.cursor.y), { kind: 'cursor' });
}

function toCurrentUnit() {
    const battle = /** @type {import('./state.js').Battle} */ (state.battle);
    const unit = unitById(battle, battle.current);
    if (unit.alive) {
        state.cursor = { x: unit.x, y: unit.y };
    }
}

/** @type {Record<string, number[]>} */
const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// Keys that would scroll the page, which stays put while the board has the focus; Alt with the
// left or right arrow, the browser's Back and Forward, is left to it.
const scrolling = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp',
                   'PageDown', ' '];

area.addEventListener('keydown', event => {
    if (event.target !== area) {
        return;
    }
    const key = event.key;
    if (event.ctrlKey || event.metaKey || event.altKey) {
        if (scrolling.includes(key) && !(event.altKey && key in steps && !steps[key][1])) {
            event.preventDefault();
        }
        return;
    }
    const rightPress = key === 'ContextMenu' || (key === 'F10' && event.shiftKey) ||
        key.toLowerCase() === 'i';
    const hintKey = key.toLowerCase() === 'h';
    const ours = key in steps || key === 'Home' || key === 'Enter' || key === ' ' || rightPress ||
        hintKey;
    // Nothing scrolls, and Enter, once the command's dialog has the focus, does not go on to press
    // its button.
    if (ours || scrolling.includes(key)) {
        event.preventDefault();
    }
    if (!ours || !state.battle) {
        return;
    }
    state.keyboardEngaged = true;
    if (state.running) {
        pressSquare('left', state.cursor.x, state.cursor.y);  // only plays the pacing out
        return;
    }
    if (key in steps) {
        const [dx, dy] = steps[key];
        moveCursor(state.cursor.x + dx, state.cursor.y + dy);
    } else if (key === 'Home') {
        toCurrentUnit();
        moveCursor(state.cursor.x, state.cursor.y);
    } else if (hintKey) {
        if (!event.repeat) {
            tell('hintKey');
        }
    } else if (!event.repeat) {
        if (rightPress) {
            keyMenuUntil = performance.now() + 1000;
        }
        restOnCursor();
        pressSquare(rightPress ? 'right' : 'left', state.cursor.x, state.cursor.y);
    }
});
// The context-menu key and Shift+F10 are right presses above; no browser menu follows them, also
// where the information's dialog has the focus by then.
area.addEventListener('contextmenu', event => event.preventDefault());
document.addEventListener('contextmenu', event => {
    if (performance.now() < keyMenuUntil) {
        event.preventDefault();
    }
});

area.addEventListener('focus', event => {
    state.keyboardEngaged ||= area.matches(':focus-visible');
    if (!state.battle || !state.keyboardEngaged) {
        return;
    }
    restOnCursor();
    // Back from a dialog or the menu, the turn line or the notice has said enough.
    const back = /** @type {Node | null} */ (event.relatedTarget);
    if (!dialog.contains(back) && !fileItems.contains(back)) {
        announce(sentenceOf(state.cursor.x, state.cursor.y), { kind: 'cursor' });
    }
});
area.addEventListener('blur', event => {
    // A dialog of the board's own command takes the focus and gives it back.
    if (state.running || dialog.contains(/** @type {Node | null} */ (event.relatedTarget))) {
        drawLayer();
        return;
    }
    state.keyboardEngaged = false;
    area.classList.remove('keyboard');
    if (cursorRests) {
        cursorRests = false;
        restOn(null);
    }
    drawLayer();
});
canvas.addEventListener('pointermove', () => {
    cursorRests = false;
    squareHeading.textContent = 'Under the pointer';
});

on('commandStart', () => {
    stateBefore = glue.stateDump();
});
// A command that changed the battle hands the turn on (or moves the unit that keeps it): the
// cursor goes back to the unit whose turn it is, and the turn is said. A refusal, a right press or
// Exit answered No changes nothing, and the cursor stays where the player put it.
on('commandDone', () => {
    if (state.ended || glue.stateDump() === stateBefore) {
        return;
    }
    toCurrentUnit();
    announce(turnLine(/** @type {import('./state.js').Battle} */ (state.battle)));
    if (cursorRests) {
        restOnCursor();
    } else {
        drawLayer();
    }
});

// The battle played again from its record (taken back, a replay's step, played from): what the
// page now shows is said, with the boxes of the command shown last and whose turn it is, and the
// cursor goes back to the unit whose turn it is, as after a command.
on('replayed', (sentence, notices) => {
    saidReplayed = true;
    const battle = /** @type {import('./state.js').Battle} */ (state.battle);
    const turn = battle.ended ? [] : [turnLine(battle)];
    announce([sentence, ...notices.map(([caption, text]) => noticeLine(caption, text)), ...turn]
        .join(' '), { kind: 'replayed' });
    toCurrentUnit();
    if (cursorRests) {
        restOnCursor();
    } else {
        drawLayer();
    }
});

// New battle has the focus: the square's panel and the layer let go of the cursor's square.
on('end', line => {
    announce(line);
    if (cursorRests) {
        cursorRests = false;
        restOn(null);
    }
});

/** Once the page is ready: the turn line, which a replay says with its first step. */
export function sayFirstTurn() {
    toCurrentUnit();
    if (!saidReplayed) {
        announce(turnLine(/** @type {import('./state.js').Battle} */ (state.battle)));
    }
}
