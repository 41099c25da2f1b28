// The menu bar's File menu, by pointer and by key: Alt+F opens it from wherever the focus is, as
// in the window, the arrow keys go from item to item, X is Exit.
import { state } from './state.js';

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const fileMenu = /** @type {HTMLButtonElement} */ (byId('file-menu'));
const fileItems = byId('file-items');
const exitCommand = byId('exit-command');
const dialog = /** @type {HTMLDialogElement} */ (byId('notice'));
const area = byId('board-area');

export function openMenu() {
    fileItems.hidden = false;
    fileMenu.setAttribute('aria-expanded', 'true');
}

/** Closes the menu; where the focus was in it, the board has it back. */
export function closeMenu() {
    const wasOpen = !fileItems.hidden;
    fileItems.hidden = true;
    fileMenu.setAttribute('aria-expanded', 'false');
    if (wasOpen &&
        (fileItems.contains(document.activeElement) || document.activeElement === fileMenu)) {
        area.focus();
    }
}

/**
 * File's state: nothing to exit from while a replay is shown, or once the battle is over.
 * @param {boolean} disabled
 */
export function disableMenu(disabled) {
    fileMenu.disabled = disabled;
}

const menuItems = () => /** @type {HTMLButtonElement[]} */ (
    [...fileItems.querySelectorAll('button')]).filter(b => !b.disabled);

function openMenuByKey() {
    if (fileMenu.disabled || state.running || dialog.open) {
        return;
    }
    openMenu();
    menuItems()[0]?.focus();
}

fileMenu.addEventListener('click', () => {
    if (fileItems.hidden) {
        openMenu();
    } else {
        closeMenu();
    }
});
document.addEventListener('pointerdown', event => {
    const target = /** @type {Element} */ (event.target);
    if (!target.closest || !target.closest('.menu')) {
        closeMenu();
    }
});

document.addEventListener('keydown', event => {
    if (event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey &&
        event.code === 'KeyF') {
        event.preventDefault();
        openMenuByKey();
    }
});
fileMenu.addEventListener('keydown', event => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        openMenuByKey();
    }
});
// Enter or Space on File opens the menu with its first item focused.
fileMenu.addEventListener('click', event => {
    if (event.detail === 0 && !fileItems.hidden) {
        menuItems()[0]?.focus();
    }
});
fileItems.addEventListener('keydown', event => {
    const items = menuItems();
    const at = items.indexOf(/** @type {HTMLButtonElement} */ (document.activeElement));
    const step = /** @type {Record<string, number>} */ ({ ArrowUp: -1, ArrowDown: 1 })[event.key];
    if (step && items.length) {
        event.preventDefault();
        items[(at + step + items.length) % items.length].focus();
    } else if ((event.key === 'Home' || event.key === 'End') && items.length) {
        event.preventDefault();
        items.at(event.key === 'Home' ? 0 : -1)?.focus();
    } else if (event.key === 'Escape') {
        event.preventDefault();
        closeMenu();
    } else if (event.key === 'Tab') {
        // Onward from File: the board, or back to File itself.
        event.preventDefault();
        closeMenu();
        if (event.shiftKey) {
            fileMenu.focus();
        }
    } else if (event.key.toLowerCase() === 'x' && !event.altKey && !event.ctrlKey &&
               !event.metaKey) {
        event.preventDefault();
        exitCommand.click();  // E&xit, as the window's menu has it
    }
});
