// The fit's arithmetic: how large the board is drawn and where the panels go, for a window of a
// given size. Pure, so that a test imports it as it is.

const gap = 8;             // CSS pixels around the board and the panels
const panelMin = 240;      // the panels' least width beside the board
const panelMax = 440;      // and their greatest
const panelBelowMin = 220; // and their least height below it, in view without scrolling

/**
 * The board's side in device pixels for a square space of `space` CSS pixels. On a large screen
 * the largest whole number of device pixels per board pixel that fits; where that would leave the
 * board smaller than the space (up to the board's own size), as on a phone, the space filled
 * instead.
 * @param {number} space CSS pixels
 * @param {number} ratio device pixels per CSS pixel
 * @param {number} boardPixels the board's side in its own pixels
 * @param {number} squares columns and rows of the board
 */
export function boardSide(space, ratio, boardPixels, squares) {
    const whole = Math.floor(space * ratio / boardPixels);
    if (whole >= 1 && whole * boardPixels / ratio >= Math.min(space, boardPixels)) {
        return whole * boardPixels;
    }
    return Math.max(squares, Math.floor(Math.min(space, boardPixels) * ratio));
}

/**
 * The board beside the panels where that gives it at least the size it would have with the
 * panels below, else below them; the panels' own width, so that nothing they show moves the board.
 * @param {{ width: number, height: number, ratio: number, boardPixels: number,
 *   squares: number }} window CSS pixels of the page's width and of the height under the menu
 * @returns {{ beside: boolean, device: number, side: number, panelWidth: number }} the board's
 *   side in device and CSS pixels, the panels' width in whole CSS pixels
 */
export function layout({ width, height, ratio, boardPixels, squares }) {
    const beside = boardSide(Math.min(width - panelMin - 3 * gap, height), ratio, boardPixels,
                             squares);
    const below = boardSide(Math.min(width, height - panelBelowMin), ratio, boardPixels, squares);
    const device = Math.max(beside, below);
    const side = device / ratio;
    const panelWidth = Math.min(panelMax, Math.max(panelMin, width - side - 3 * gap));
    return { beside: beside >= below, device, side, panelWidth: Math.floor(panelWidth) };
}

/**
 * How far to move a point at `v` CSS pixels, down and to the right by less than a device pixel, so
 * that it lands on a whole device pixel.
 * @param {number} v
 * @param {number} ratio
 */
export const offWhole = (v, ratio) => (Math.ceil(v * ratio - 0.01) - v * ratio) / ratio;

/**
 * The board pixel under a point of the page, clamped to the board.
 * @param {number} offset CSS pixels from the board's edge
 * @param {number} side the board's side in CSS pixels
 * @param {number} boardPixels
 */
export const toBoardPixel = (offset, side, boardPixels) =>
    Math.min(boardPixels - 1, Math.max(0, Math.floor(offset * boardPixels / side)));
