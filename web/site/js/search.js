// The search, asked in its Web Worker (solve-worker.js, with the search's own module, solve.js and
// solve.wasm), so that the page's thread only shows and answers. The worker, and with it the
// search's files, are loaded at the first question, never before: the first picture needs none
// of them.

/**
 * What the worker answers a search: the verdict, the whole battle's record with the winning line
 * (or null), the square of the line's first press (or null), the line's presses and the positions
 * searched.
 * @typedef {{ verdict: 'win' | 'lost' | 'unknown', line: string | null,
 *   next: { x: number, y: number } | null, presses: number, positions: number }} Solution
 */
/**
 * What the worker answers an analysis: verdicts[n] for the battle after the first n commands.
 * @typedef {{ verdicts: ('win' | 'lost' | 'unknown')[], commands: number }} Verdicts
 */

/** The budget of positions of each search where the caller names none, as vellumgard-sim's. */
export const defaultPositions = 250000;

/** @type {Worker | null} */
let worker = null;
let lastId = 0;
/**
 * The searches under way, by id.
 * @type {Map<number, { settle: (answer: any) => void, fail: (error: Error) => void,
 *   progress: (message: any) => void }>}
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
 * @param {'solve' | 'analyse'} type
 * @param {string} record
 * @param {number} positions
 * @param {(message: { positions: number, verdicts?: string[] }) => void} progress after each chunk
 * @returns {{ id: number, answer: Promise<any> }}
 */
export function ask(type, record, positions, progress) {
    const id = ++lastId;
    const answer = new Promise((settle, fail) => {
        underWay.set(id, { settle, fail, progress });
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
