// The dialogs of the battle's notices: OK boxes and Yes/No questions, as the window's message
// boxes, by pointer and by key; each notice is read out, and the focus goes back where it was.
// A box opens beside the board where the window has room for it, so that it does not cover the
// fight it reports; where there is none (a small phone), in the middle, as the window's.
import { announce, dialogClosed, dialogOpening } from './live.js';
import { closeMenu } from './menu.js';
import { refresh } from './panels.js';
import { noticeLine } from './sentences.js';
import { state } from './state.js';

const dialog = /** @type {HTMLDialogElement} */ (document.getElementById('notice'));
const dialogCaption = /** @type {HTMLElement} */ (dialog.querySelector('.caption'));
const dialogText = /** @type {HTMLElement} */ (dialog.querySelector('.text'));
const dialogButtons = /** @type {HTMLElement} */ (dialog.querySelector('.buttons'));
const fileMenu = /** @type {HTMLElement} */ (document.getElementById('file-menu'));
const fileItems = /** @type {HTMLElement} */ (document.getElementById('file-items'));
const area = /** @type {HTMLElement} */ (document.getElementById('board-area'));
const board = /** @type {HTMLElement} */ (document.getElementById('board'));

const roomGap = 8;  // CSS pixels between a box beside the board and the board or the window's edge

/**
 * Shows a notice; resolves with 1 for Yes, 0 for No or OK.
 * @param {string} caption
 * @param {string} text
 * @param {number | boolean} yesNo
 * @returns {Promise<number>}
 */
export function showNotice(caption, text, yesNo) {
    closeMenu();
    refresh();
    dialogCaption.textContent = caption;
    dialogText.textContent = text;
    const answers = yesNo ? [['Yes', '1'], ['No', '0']] : [['OK', '0']];
    dialogButtons.replaceChildren(...answers.map(([label, value]) => {
        const button = document.createElement('button');
        button.type = 'submit';
        button.value = value;
        button.textContent = label;
        return button;
    }));
    return new Promise(resolve => {
        const onClose = () => {
            // Escape closes a dialog without an answer: an OK box takes it as OK, a Yes/No box
            // has no such way out, as in the window.
            if (dialog.returnValue === '' && yesNo && !state.problem) {
                open();
                return;
            }
            dialog.removeEventListener('close', onClose);
            giveFocusBack();
            resolve(Number(dialog.returnValue || '0'));
        };
        const open = () => {
            dialog.returnValue = '';
            dialog.showModal();
            placeBox();
            // The first button has the focus, so that Enter presses it.
            /** @type {HTMLElement} */ (dialogButtons.firstElementChild).focus();
        };
        dialog.addEventListener('close', onClose);
        returnFocus = document.activeElement;
        dialogOpening();
        announce(noticeLine(caption, text));
        open();
    });
}

/**
 * Puts the open box where the window has room for it beside the board: to its right, below it, to
 * its left or above it, the first where the whole box fits, narrowed to the room's width (but not
 * below its own least width); where none has room, back in the middle of the window.
 */
function placeBox() {
    dialog.style.removeProperty('max-width');
    dialog.classList.remove('beside-board');
    if (!dialog.open) {
        return;
    }
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    const b = board.getBoundingClientRect();
    // The board may lie partly out of view, on a page scrolled down to its panels.
    const [right, bottom] = [width - roomGap, height - roomGap];
    const rooms = [
        { left: Math.max(b.right + roomGap, roomGap), top: roomGap, right, bottom, at: 'beside' },
        { left: roomGap, top: Math.max(b.bottom + roomGap, roomGap), right, bottom, at: 'below' },
        { left: roomGap, top: roomGap, right: Math.min(b.left - roomGap, right), bottom,
          at: 'beside' },
        { left: roomGap, top: roomGap, right, bottom: Math.min(b.top - roomGap, bottom),
          at: 'above' },
    ];
    const least = parseFloat(getComputedStyle(dialog).minWidth) || 0;
    const frame = dialog.offsetWidth - dialog.clientWidth;  // its border, outside its max-width
    for (const room of rooms) {
        const roomWidth = room.right - room.left;
        const roomHeight = room.bottom - room.top;
        if (roomWidth < least + frame || roomHeight <= 0) {
            continue;
        }
        dialog.style.maxWidth = `min(560px, ${Math.floor(roomWidth - frame)}px)`;
        const box = dialog.getBoundingClientRect();
        if (box.width > roomWidth || box.height > roomHeight) {
            continue;
        }
        // Beside the board, level with the middle of the board's part in view; below or above
        // it, against it.
        const middle = (Math.max(b.top, 0) + Math.min(b.bottom, height) - box.height) / 2;
        const top = room.at === 'beside' ?
            Math.min(Math.max(middle, room.top), room.bottom - box.height) :
            room.at === 'above' ? room.bottom - box.height : room.top;
        dialog.style.setProperty('--box-left',
                                 `${Math.round(room.left + (roomWidth - box.width) / 2)}px`);
        dialog.style.setProperty('--box-top', `${Math.round(top)}px`);
        dialog.classList.add('beside-board');
        return;
    }
    dialog.style.removeProperty('max-width');
}

// The board moves and changes size with the window (fit.js, on the same event), and the box with
// it.
window.addEventListener('resize', () => requestAnimationFrame(placeBox));

/** @type {Element | null} where the focus goes when the open dialog closes */
let returnFocus = null;

function giveFocusBack() {
    dialogClosed();
    const back = /** @type {HTMLElement | null} */ (returnFocus);
    returnFocus = null;
    // Exit's question, asked from the menu (hidden by now), gives the focus to the board.
    if (back && (fileItems.contains(back) || back === fileMenu)) {
        area.focus();
    } else if (back && back !== document.body && back.isConnected) {
        back.focus();
    }
}

// A Yes/No box has no Escape. Chrome closes a dialog on a second Escape even when its cancel
// event is refused, so the key itself is refused too.
/** @param {Event} event */
const refuseEscape = event => {
    if (dialogButtons.childElementCount > 1) {
        event.preventDefault();
    }
};
dialog.addEventListener('cancel', refuseEscape);
dialog.addEventListener('keydown', event => {
    if (event.key === 'Escape') {
        refuseEscape(event);
    }
});

// The arrow keys go from button to button; a held Enter answers one dialog, not every one that
// follows it.
dialog.addEventListener('keydown', event => {
    const buttons = /** @type {HTMLButtonElement[]} */ (
        [...dialog.querySelectorAll('.buttons button')]);
    const at = buttons.indexOf(/** @type {HTMLButtonElement} */ (document.activeElement));
    const step = /** @type {Record<string, number>} */ (
        { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 })[event.key];
    if (event.key === 'Enter' && event.repeat) {
        event.preventDefault();
    } else if (step && at >= 0) {
        event.preventDefault();
        buttons[(at + step + buttons.length) % buttons.length].focus();
    } else if ((event.key === 'Home' || event.key === 'End') && buttons.length) {
        event.preventDefault();
        buttons.at(event.key === 'Home' ? 0 : -1)?.focus();
    }
});
// A press beside the dialog, or the second press of the double click that opened it, leaves the
// focus on its button, where Enter answers it.
dialog.addEventListener('mousedown', event => {
    if (!/** @type {Element} */ (event.target).closest('button')) {
        event.preventDefault();
    }
});
