// The guide: how to play, in a dialog of its own. It opens by itself once, at the first visit
// (remembered in the browser's storage, as the settings are), and again from Help in the menu bar
// or the ? key; Escape or Close closes it, and the focus goes back where it was.
import { state } from './state.js';

const seenKey = 'vellumgard.guideSeen';
const guide = /** @type {HTMLDialogElement} */ (document.getElementById('guide'));
const closeButton = /** @type {HTMLButtonElement} */ (document.getElementById('guide-close'));
const notice = /** @type {HTMLDialogElement} */ (document.getElementById('notice'));
const area = /** @type {HTMLElement} */ (document.getElementById('board-area'));

/** @type {Element | null} where the focus goes when the guide closes */
let returnFocus = null;

/** Whether the guide is open. */
export const guideOpen = () => guide.open;

/**
 * Opens the guide, unless it is open or a box of the battle is (which the player answers first).
 * @returns {boolean} whether it is open now
 */
export function openGuide() {
    if (guide.open || notice.open || state.problem) {
        return guide.open;
    }
    returnFocus = document.activeElement;
    guide.showModal();
    // Close has the focus: Enter or Escape closes the guide; Shift+Tab reaches its text.
    closeButton.focus();
    return true;
}

/** Once the page is ready: the guide, where this browser has not shown it before. */
export function showGuideOnFirstVisit() {
    let seen = false;
    try {
        seen = localStorage.getItem(seenKey) === 'true';
    } catch {
        // No storage: the guide shows at every visit, which Help would show anyway.
    }
    if (!seen) {
        openGuide();
    }
}

guide.addEventListener('close', () => {
    try {
        localStorage.setItem(seenKey, 'true');
    } catch {
        // Kept for this visit only.
    }
    const back = /** @type {HTMLElement | null} */ (returnFocus);
    returnFocus = null;
    if (back && back !== document.body && back.isConnected && back.id !== 'help-command') {
        back.focus();
    } else {
        area.focus();
    }
});

// Escape closes it, whatever in it has the focus (the browsers' own handling of the key differs:
// some want a press on the page first, some pass the key to what has the focus).
guide.addEventListener('keydown', event => {
    if (event.key === 'Escape') {
        event.preventDefault();
        guide.close();
    }
});

/** @type {HTMLElement} */ (document.getElementById('help-command'))
    .addEventListener('click', () => openGuide());

// ? from anywhere but a field to type in, and not while a command waits on a box.
document.addEventListener('keydown', event => {
    const target = /** @type {Element} */ (event.target);
    if (event.key === '?' && !event.ctrlKey && !event.metaKey && !event.altKey &&
        !target.closest?.('input, textarea, [contenteditable]') && !state.running) {
        event.preventDefault();
        openGuide();
    }
});
