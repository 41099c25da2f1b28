// The fit: the board and its panels sized to the window (sizes.js does the arithmetic), the
// board's corner on a whole device pixel, and the board's place on the page for the presses.
import { drawLayer, layerCanvas } from './layer.js';
import { layout, offWhole, toBoardPixel } from './sizes.js';
import { squares, state } from './state.js';

const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('board'));
const play = /** @type {HTMLElement} */ (document.getElementById('play'));
const menubar = /** @type {HTMLElement} */ (document.querySelector('.menubar'));
// The board's side in its own pixels: index.html sizes the canvas as the module's picture, so that
// the page is laid out before the module has loaded.
export const boardPixels = canvas.width;

let boardPlace = { left: 0, top: 0, side: 0 };  // the canvas on the page, in CSS pixels
// How far the page is scrolled, kept as it scrolls: asking for it lays the page out as well.
const scrolled = { x: 0, y: 0 };
let fittedWidth = 0;  // the page's width when fitBoard last ran

window.addEventListener('scroll', () => {
    scrolled.x = window.scrollX;
    scrolled.y = window.scrollY;
}, { passive: true });

/**
 * The board and the panels sized to the window; then the board's corner on a whole device pixel
 * (placeBoard), once there is a battle.
 */
export function fitBoard() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    fittedWidth = width;
    const height = window.innerHeight - menubar.offsetHeight;
    const fitted = layout({ width, height, ratio, boardPixels, squares });
    const side = fitted.side + 'px';
    document.body.classList.toggle('beside', fitted.beside);
    document.body.classList.toggle('below', !fitted.beside);
    play.style.setProperty('--board-side', side);
    play.style.setProperty('--panel-width', fitted.panelWidth + 'px');
    for (const surface of [canvas, layerCanvas]) {
        surface.style.width = side;
        surface.style.height = side;
    }
    if (layerCanvas.width !== fitted.device) {
        layerCanvas.width = fitted.device;
        layerCanvas.height = fitted.device;
    }
    state.layerRatio = ratio;
    if (state.battle) {
        placeBoard();
    }
}

/**
 * Moves the board and its panels by less than a device pixel, down and to the right, so that the
 * board's corner sits on one and every board pixel can be pressed; keeps the board's place for the
 * presses and redraws the layer. It lays the page out, which the first picture need not wait for:
 * the page places the board once that picture is on the canvas.
 */
export function placeBoard() {
    const ratio = window.devicePixelRatio || 1;
    play.style.left = '0px';
    play.style.top = '0px';
    const rect = canvas.getBoundingClientRect();
    scrolled.x = window.scrollX;
    scrolled.y = window.scrollY;
    const left = rect.left + scrolled.x;
    const top = rect.top + scrolled.y;
    play.style.left = offWhole(left, ratio) + 'px';
    play.style.top = offWhole(top, ratio) + 'px';
    boardPlace = {
        left: left + offWhole(left, ratio), top: top + offWhole(top, ratio), side: rect.width,
    };
    drawLayer();
}

/**
 * From the panels' first showing on: the fit follows a font arriving late and a scroll bar coming
 * or going (the panels below the board make the page scroll), which narrows or widens the page
 * without a resize of the window.
 */
export function followPage() {
    document.fonts?.ready.then(fitBoard);
    new ResizeObserver(() => {
        if (document.documentElement.clientWidth !== fittedWidth) {
            fitBoard();
        }
    }).observe(document.body);
}

/**
 * The board pixel under a point of the viewport, or null where the board is not shown. The
 * board's place on the page is the fit's to change, which keeps it: asking the browser for it at
 * every press or pointer move would lay out the panels again first.
 * @param {number} clientX
 * @param {number} clientY
 * @returns {number[] | null}
 */
export function boardPixelAt(clientX, clientY) {
    const { left, top, side } = boardPlace;
    if (side <= 0) {
        return null;
    }
    return [toBoardPixel(clientX + scrolled.x - left, side, boardPixels),
            toBoardPixel(clientY + scrolled.y - top, side, boardPixels)];
}

/**
 * Whether a point of the viewport lies on the board as shown.
 * @param {number} clientX
 * @param {number} clientY
 */
export function onBoard(clientX, clientY) {
    const { left, top, side } = boardPlace;
    const [x, y] = [clientX + scrolled.x - left, clientY + scrolled.y - top];
    return side > 0 && x >= 0 && y >= 0 && x < side && y < side;
}

window.addEventListener('resize', fitBoard);
