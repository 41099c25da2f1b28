// The battle log: every notice of the battle, the newest in view unless the player has scrolled
// back to read older ones.
import { announce } from './live.js';
import { noticeLine } from './sentences.js';
import { state } from './state.js';

const logList = /** @type {HTMLElement} */ (document.getElementById('log'));

/** @type {{ caption: string, text: string, computer: boolean }[]} every notice so far */
const battleLog = [];
let pinQueued = false;  // the log is scrolled to its end once per frame, not once per notice
let logPinned = true;

/** Every notice of the battle so far, in order, as [[caption, text], ...]. */
export const notices = () => battleLog.map(({ caption, text }) => [caption, text]);

/**
 * @param {string} caption
 * @param {string} text
 * @param {boolean} computer
 */
function addToLog(caption, text, computer) {
    battleLog.push({ caption, text, computer });
    const item = document.createElement('li');
    if (computer) {
        item.className = 'computer';
    }
    const head = document.createElement('span');
    head.className = 'caption';
    head.textContent = caption;
    item.append(head, ' ', text);
    logList.append(item);
    if (!pinQueued) {
        pinQueued = true;
        requestAnimationFrame(() => {
            pinQueued = false;
            pinLog();
        });
    }
}

const pinLog = () => {
    if (logPinned) {
        logList.scrollTop = logList.scrollHeight;
    }
};
// Only the player scrolls the log back: with the wheel, a finger, a key or the scroll bar. The
// page's own layouts move its scroll position too, and not only to its end: as the window changes
// size the panels may be laid out wider for a moment (before the fit places them again), which
// clamps the position to an end that the next layout moves away from. So a scroll unpins the log
// only where the player has just been at it; at its end it follows again, whoever scrolled it.
const playerScrollMs = 1000;  // how long a wheel's or a key's scrolling may go on
let playerUntil = 0;
let playerHolds = false;  // a pointer or a finger is down on the log (its scroll bar, a drag)
const byPlayer = () => { playerUntil = performance.now() + playerScrollMs; };
for (const kind of ['wheel', 'keydown', 'touchmove']) {
    logList.addEventListener(kind, byPlayer, { passive: true });
}
logList.addEventListener('pointerdown', () => { playerHolds = true; });
for (const kind of ['pointerup', 'pointercancel']) {
    window.addEventListener(kind, () => {
        if (playerHolds) {
            playerHolds = false;
            byPlayer();
        }
    });
}
logList.addEventListener('scroll', () => {
    if (logList.scrollTop + logList.clientHeight >= logList.scrollHeight - 4) {
        logPinned = true;
        playerUntil = 0;  // the player's scrolling ended at the end, or was no scrolling back
    } else if (playerHolds || performance.now() < playerUntil) {
        logPinned = false;
    }
});
new ResizeObserver(pinLog).observe(logList);

/**
 * Every notice of the battle goes to the log. True when it is to be shown there alone: a notice
 * of the computer's turns, where the player has asked for that; the live region then reads it.
 * @param {string} caption
 * @param {string} text
 * @param {number | boolean} computer
 */
export function logNotice(caption, text, computer) {
    addToLog(caption, text, Boolean(computer));
    const alone = Boolean(computer) && state.computerTurns === 'log';
    if (alone) {
        announce(noticeLine(caption, text));
    }
    return alone;
}

/**
 * The log as a battle played again from its record filled it.
 * @param {[string, string, boolean][]} log [[caption, text, computer], …]
 */
export function showLog(log) {
    battleLog.length = 0;
    logList.replaceChildren();
    logPinned = true;
    for (const [caption, text, computer] of log) {
        addToLog(caption, text, computer);
    }
}
