// The dialogs of the battle's notices: OK boxes and Yes/No questions, as the window's message
// boxes, by pointer and by key; each notice is read out, and the focus goes back where it was.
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
