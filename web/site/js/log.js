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
logList.addEventListener('scroll', () => {
    logPinned = logList.scrollTop + logList.clientHeight >= logList.scrollHeight - 4;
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
