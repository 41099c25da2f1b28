// The board by mouse and touch: a press is a press on the board pixel under it. On a touch screen
// a finger held on the board points at the square under it as the mouse does, so that the square's
// panel and the layer show what a press there would do, and follows the finger from square to
// square; lifting it is a left press where it lifts, and sliding it off the board takes the press
// back. A long press is a right press (the unit's box) only where no forecast is shown, where it
// would cover nothing the finger is reading; elsewhere the unit's box is the square panel's
// button.
import { pressPixel, pressSquare } from './commands.js';
import { boardPixelAt, boardPixels, onBoard } from './fit.js';
import { restOn } from './panels.js';
import { squares, state } from './state.js';

const longPressMs = 500;  // a touch held this long on one square is a right press

const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('board'));
const unitInformation = /** @type {HTMLButtonElement} */ (
    document.getElementById('square-unit-information'));

/**
 * The finger down: where it is now and the square under it, and the long press's timer.
 * @type {{ id: number, x: number, y: number, square: string, timer: number } | null}
 */
let touch = null;

/**
 * @param {'vg_left_press' | 'vg_right_press'} entry
 * @param {number} clientX
 * @param {number} clientY
 */
const press = (entry, clientX, clientY) => pressPixel(entry, boardPixelAt(clientX, clientY));

/**
 * The square under this point of the viewport, or null (off the board, or no point).
 * @param {number | null} clientX
 * @param {number | null} clientY
 * @returns {number[] | null}
 */
function squareAt(clientX, clientY) {
    const pixel = clientX === null || clientY === null ? null : boardPixelAt(clientX, clientY);
    const squarePixels = boardPixels / squares;
    return pixel && pixel.map(v => Math.floor(v / squarePixels));
}

/**
 * The pointer (or a finger) now rests on the square under this point of the viewport, or on none
 * (null).
 * @param {number | null} clientX
 * @param {number | null} clientY
 */
const pointAt = (clientX, clientY) => restOn(squareAt(clientX, clientY));

function dropTouch() {
    if (touch) {
        clearTimeout(touch.timer);
        touch = null;
    }
}

/** The long press, timed from the moment the finger came to the square it is on. */
function holdFor() {
    if (!touch) {
        return;
    }
    clearTimeout(touch.timer);
    const held = touch;
    held.timer = setTimeout(() => {
        if (touch === held && !state.forecast) {
            touch = null;
            press('vg_right_press', held.x, held.y);
        }
    }, longPressMs);
}

canvas.addEventListener('mousedown', event => {
    if (event.button !== 0 && event.button !== 2) {
        return;
    }
    event.preventDefault();
    // The window gets the second press of a double click as a double-click message, which nothing
    // handles; a third starts a new pair.
    if (event.detail >= 2 && event.detail % 2 === 0) {
        return;
    }
    press(event.button === 0 ? 'vg_left_press' : 'vg_right_press', event.clientX, event.clientY);
});
canvas.addEventListener('contextmenu', event => event.preventDefault());

canvas.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'touch') {
        return;
    }
    event.preventDefault();  // no mouse events made up from the touch
    if (touch) {
        return;  // a second finger
    }
    // Its moves off the board come here too, to take the press back (a touch's pointer is
    // captured by where it went down in most browsers; this makes sure of it).
    try {
        canvas.setPointerCapture(event.pointerId);
    } catch {
        // A pointer the browser no longer knows: its events will not come.
    }
    const square = squareAt(event.clientX, event.clientY);
    touch = { id: event.pointerId, x: event.clientX, y: event.clientY, square: String(square),
              timer: 0 };
    restOn(square);
    holdFor();
});
canvas.addEventListener('pointermove', event => {
    if (event.pointerType !== 'touch') {
        pointAt(event.clientX, event.clientY);
        return;
    }
    if (!touch || event.pointerId !== touch.id) {
        return;
    }
    if (!onBoard(event.clientX, event.clientY)) {
        // Taken back: the panel keeps the last square, whose unit's box is its button.
        dropTouch();
        return;
    }
    touch.x = event.clientX;
    touch.y = event.clientY;
    const square = squareAt(event.clientX, event.clientY);
    if (String(square) !== touch.square) {
        touch.square = String(square);
        restOn(square);
        holdFor();
    }
});
canvas.addEventListener('pointerup', event => {
    if (touch && event.pointerId === touch.id) {
        const { x, y } = touch;
        dropTouch();
        press('vg_left_press', x, y);
    }
});
canvas.addEventListener('pointercancel', event => {
    if (touch && event.pointerId === touch.id) {
        dropTouch();
    }
});
// A pointer that leaves the board for the panels beside it (to read the forecast there) leaves
// the last square's forecast shown; it goes once the pointer is elsewhere on the page.
const play = /** @type {HTMLElement} */ (document.getElementById('play'));
let offBoard = false;
canvas.addEventListener('pointerleave', event => {
    if (event.pointerType !== 'touch') {
        offBoard = true;
    }
});
canvas.addEventListener('pointerenter', () => { offBoard = false; });
document.addEventListener('pointermove', event => {
    if (offBoard && event.pointerType !== 'touch' &&
        !play.contains(/** @type {Node} */ (event.target))) {
        offBoard = false;
        pointAt(null, null);
    }
});
document.documentElement.addEventListener('pointerleave', () => {
    if (offBoard) {
        offBoard = false;
        pointAt(null, null);
    }
});

// The unit's box for the square the panel shows, as a right press there.
unitInformation.addEventListener('click', () => {
    if (state.hovered) {
        pressSquare('right', state.hovered[0], state.hovered[1]);
    }
});
