// The search, asked in its Web Worker (solve-worker.js, with the search's own module, solve.js and
// solve.wasm), so that the page's thread only shows and answers. The worker, and with it the
// search's files, are loaded at the first question, never before: the first picture needs none
// of them.

/**
 * What the worker answers a search (vg_solve_answer, web/module/BattleJson.d.ts).
 * @typedef {import('../../module/BattleJson.js').Solution} Solution
 */
/**
 * What the worker answers an analysis: verdicts[n] for the battle after the first n commands.
 * @typedef {import('../../module/BattleJson.js').Verdicts} Verdicts
 */
/**
 * What the worker says after each chunk: the positions searched, and an analysis's verdicts so far.
 * @typedef {{ positions: number, verdicts?: Verdicts['verdicts'] }} Progress
 */

/** The budget of positions of each search where the caller names none, as vellumgard-sim's. */
export const defaultPositions = 250000;

/** @type {Worker | null} */
let worker = null;
let lastId = 0;
/**
 * The searches under way, by id.
 * @type {Map<number, { settle: (answer: Solution | Verdicts | null) => void,
 *   fail: (error: Error) => void, progress: (message: Progress) => void }>}
 */
const underWay = new Map();

/** The worker, made at the first question. @returns {Worker} */
function theWorker() {
    if (worker) {
        return worker;
    }
    const made = new Worker(new URL('../solve-worker.js', import.meta.url), { type: 'module' });
    made.addEventListener('message', event => {
        const message = event.data;
        const asked = underWay.get(message.id);
        if (!asked) {
            return;
        }
        if (message.type === 'progress') {
            asked.progress(message);
            return;
        }
        underWay.delete(message.id);
        if (message.type === 'error') {
            asked.fail(new Error(message.error));
        } else {
            asked.settle(message.type === 'cancelled' ? null : message);
        }
    });
    // The worker's script or the search's module did not arrive or would not run: every search
    // under way fails, and the next question makes a new worker.
    made.addEventListener('error', event => {
        event.preventDefault();
        worker = null;
        made.terminate();
        const error = new Error('the search could not be loaded' +
                                (event.message ? `: ${event.message}` : ''));
        for (const asked of underWay.values()) {
            asked.fail(error);
        }
        underWay.clear();
    });
    worker = made;
    return made;
}

/**
 * Asks the worker a search ('solve': the battle after `record`'s commands; 'analyse': after each
 * of them), each position within `positions`. `answer` resolves with the worker's answer, or null
 * where the search was cancelled, and rejects where the record does not read or the worker cannot
 * run. A new question cancels the one under way.
 * @template {'solve' | 'analyse'} Type
 * @param {Type} type
 * @param {string} record
 * @param {number} positions
 * @param {(message: Progress) => void} progress after each chunk
 * @returns {{ id: number, answer: Promise<(Type extends 'solve' ? Solution : Verdicts) | null> }}
 */
export function ask(type, record, positions, progress) {
    const id = ++lastId;
    /** @typedef {(Type extends 'solve' ? Solution : Verdicts) | null} Answer */
    /** @type {Promise<Answer>} */
    const answer = new Promise((settle, fail) => {
        // The worker answers a question in the kind it was asked.
        const found = /** @param {Solution | Verdicts | null} reply */ reply =>
            settle(/** @type {Answer} */ (reply));
        underWay.set(id, { settle: found, fail, progress });
    });
    theWorker().postMessage({ type, id, record, positions });
    return { id, answer };
}

/**
 * Stops the search `id` after its chunk under way; its answer resolves with null.
 * @param {number} id
 */
export function cancel(id) {
    if (underWay.has(id)) {
        worker?.postMessage({ type: 'cancel', id });
    }
}

/** Whether the worker has been made: the search's files are loaded from the first question on. */
export const loaded = () => worker !== null;
