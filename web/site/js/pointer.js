// The board by mouse and touch: a press is a press on the board pixel under it; on a touch screen
// a tap is a left press where the finger went down, a long press a right press, and a finger
// resting on a square points at it as the mouse does.
import { pressPixel } from './commands.js';
import { boardPixelAt, boardPixels } from './fit.js';
import { restOn } from './panels.js';
import { squares } from './state.js';

const longPressMs = 500;  // a touch held this long is a right press
const tapSlop = 12;       // CSS pixels a finger may wander and still tap

const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('board'));

/** @type {{ id: number, x: number, y: number, timer: number } | null} the finger down */
let touch = null;

/**
 * @param {'vg_left_press' | 'vg_right_press'} entry
 * @param {number} clientX
 * @param {number} clientY
 */
const press = (entry, clientX, clientY) => pressPixel(entry, boardPixelAt(clientX, clientY));

/**
 * The pointer (or a finger) now rests on the square under this point of the viewport, or on none
 * (null).
 * @param {number | null} clientX
 * @param {number | null} clientY
 */
function pointAt(clientX, clientY) {
    const pixel = clientX === null || clientY === null ? null : boardPixelAt(clientX, clientY);
    const squarePixels = boardPixels / squares;
    restOn(pixel && pixel.map(v => Math.floor(v / squarePixels)));
}

function dropTouch() {
    if (touch) {
        clearTimeout(touch.timer);
        touch = null;
    }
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
    const at = { id: event.pointerId, x: event.clientX, y: event.clientY, timer: 0 };
    pointAt(event.clientX, event.clientY);
    at.timer = setTimeout(() => {
        touch = null;
        press('vg_right_press', at.x, at.y);
    }, longPressMs);
    touch = at;
});
canvas.addEventListener('pointermove', event => {
    if (touch && event.pointerId === touch.id &&
        Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > tapSlop) {
        dropTouch();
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
canvas.addEventListener('pointermove', event => {
    if (event.pointerType !== 'touch' || !touch) {
        pointAt(event.clientX, event.clientY);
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
