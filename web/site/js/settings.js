// The player's settings, remembered where the browser lets the page store them.
import { refresh } from './panels.js';
import { state } from './state.js';

const settingKeys = {
    showReach: 'vellumgard.showReach', computerTurns: 'vellumgard.computerTurns',
    showReply: 'vellumgard.showReply',
};
const showReachBox = /** @type {HTMLInputElement} */ (document.getElementById('show-reach'));
const showReplyBox = /** @type {HTMLInputElement} */ (document.getElementById('show-reply'));
const computerTurnsRadios = /** @type {HTMLInputElement[]} */ (
    [...document.querySelectorAll('input[name="computer-turns"]')]);

/**
 * Reads the settings kept by an earlier visit. Once the first picture is on the canvas: a first
 * look at the storage takes a few milliseconds, which the picture need not wait for.
 */
export function loadSettings() {
    try {
        state.showReach = localStorage.getItem(settingKeys.showReach) === 'true';
        state.showReply = localStorage.getItem(settingKeys.showReply) === 'true';
        // A new player has the computer's turns in the log, beside the board, where a box
        // would cover the fight it reports; the boxes of the window are a choice kept.
        state.computerTurns =
            localStorage.getItem(settingKeys.computerTurns) === 'boxes' ? 'boxes' : 'log';
    } catch {
        // Storage refused (a private window, a setting): the page keeps the defaults.
    }
    showSettings();
}

/**
 * @template {'showReach' | 'computerTurns' | 'showReply'} K
 * @param {K} name
 * @param {(typeof state)[K]} value
 */
export function setSetting(name, value) {
    state[name] = value;
    try {
        localStorage.setItem(settingKeys[name], String(value));
    } catch {
        // Kept for this visit only.
    }
    showSettings();
    refresh();
}

function showSettings() {
    showReachBox.checked = state.showReach;
    showReplyBox.checked = state.showReply;
    for (const radio of computerTurnsRadios) {
        radio.checked = radio.value === state.computerTurns;
    }
}

showReachBox.addEventListener('change', () => setSetting('showReach', showReachBox.checked));
showReplyBox.addEventListener('change', () => setSetting('showReply', showReplyBox.checked));
for (const radio of computerTurnsRadios) {
    radio.addEventListener('change', () =>
        setSetting('computerTurns', radio.value === 'log' ? 'log' : 'boxes'));
}
