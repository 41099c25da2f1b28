// The page that cannot go on: the battle and the menu give way to one sentence that says why.
import { state, tell } from './state.js';

/**
 * Shows `sentence` in place of the battle, for good.
 * @param {string} sentence
 */
export function showProblem(sentence) {
    state.problem = sentence;
    const element = /** @type {HTMLElement} */ (document.getElementById('problem'));
    /** @type {HTMLElement} */ (document.querySelector('.menubar')).hidden = true;
    /** @type {HTMLElement} */ (document.getElementById('play')).hidden = true;
    /** @type {HTMLDialogElement} */ (document.getElementById('notice')).close();
    element.textContent = sentence;
    element.hidden = false;
    tell('problem', sentence);
}
