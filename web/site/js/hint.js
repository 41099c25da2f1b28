// "Can I still win?": the search asked about the battle on the board, in its worker (search.js),
// and its answer given in steps in the record's panel and the live region, so that the player can
// stop at the step that helps: the verdict; then, on request, the next press of the winning line,
// marked on the layer, with the keyboard's cursor put on it and its square said; then the whole
// line as a replay from the present command (replay.js). A hint changes nothing in the battle or
// its record. The board takes presses while the search runs: a command that starts meanwhile
// cancels it, and one that changes the record makes an answer shown old, which then goes.
import * as glue from './glue.js';
import { cursorTo } from './keyboard.js';
import { drawLayer } from './layer.js';
import { announce } from './live.js';
import { recordText } from './record.js';
import { openLine } from './replay.js';
import * as search from './search.js';
import { on, state } from './state.js';

/**
 * What hint() resolves with: the verdict, the square of the winning line's next press, the whole
 * battle's record with the line (as vellumgard-sim --solve prints it), and the positions searched.
 * @typedef {{ verdict: 'win' | 'lost' | 'unknown', next: { x: number, y: number } | null,
 *   line: string | null, positions: number }} Hint
 */

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const askButton = /** @type {HTMLButtonElement} */ (byId('hint-ask'));
const box = byId('hint-box');
const verdictLine = byId('hint-verdict');
const progressBar = /** @type {HTMLProgressElement} */ (byId('hint-progress'));
const nextLine = byId('hint-next');
const moreButton = /** @type {HTMLButtonElement} */ (byId('hint-more'));

/**
 * The question asked last: the record it was about, its search while it runs, its answer once
 * there, and how many of the answer's steps after the verdict are shown (0, 1: the next press).
 * @type {{ record: string, positions: number, id: number, answer: Promise<Hint>,
 *   solution: import('./search.js').Solution | null, step: number } | null}
 */
let asked = null;

const grouped = (/** @type {number} */ n) => n.toLocaleString('en-US');

/** @param {import('./search.js').Solution} solution */
export function verdictSentence(solution) {
    if (solution.verdict === 'win') {
        const presses = solution.presses;
        return presses === 0 ? 'Yes: the battle is won.' :
            `Yes: a winning line of ${presses} command${presses === 1 ? '' : 's'} was found.`;
    }
    return solution.verdict === 'lost' ? 'No: every line from here loses.' :
        'No winning line was found within the search; this is not a proof.';
}

/** The hint's part of the panel as the question stands. */
function showBox() {
    const solution = asked?.solution ?? null;
    box.hidden = !asked || Boolean(state.replay);
    progressBar.hidden = !asked || solution !== null;
    const next = solution?.next ?? null;
    nextLine.hidden = !next || asked?.step !== 1;
    if (next) {
        nextLine.textContent = `The next press of the line: column ${next.x}, row ${next.y}, ` +
            'marked on the board.';
    }
    moreButton.hidden = !next;
    moreButton.textContent = asked?.step === 1 ? 'Show the whole line' : 'Show the next press';
    showAskButton();
}

function showAskButton() {
    askButton.hidden = state.ended;
    askButton.disabled = !glue.started() || state.running;
}

/** Forgets the question and its answer: the battle it was about is not on the board any more. */
function forget() {
    if (asked && !asked.solution) {
        search.cancel(asked.id);
    }
    asked = null;
    if (state.hintSquare) {
        state.hintSquare = null;
        drawLayer();
    }
    showBox();
}

/**
 * Asks the search about the battle on the board, within `positions`, and shows its answer's
 * first step; resolves with the answer (the same question answered already, at once).
 * @param {{ positions?: number }} [options]
 * @returns {Promise<Hint>}
 */
export function hint({ positions = search.defaultPositions } = {}) {
    if (!glue.started()) {
        return Promise.reject(
            new Error('the battle has not started yet: wait for vellumgard.ready'));
    }
    if (state.running) {
        return Promise.reject(new Error('a command is under way: ask once it is over'));
    }
    if (!Number.isInteger(positions) || positions < 0) {
        return Promise.reject(
            new RangeError('hint takes { positions }, a whole number, 0 or more'));
    }
    const record = recordText();
    if (asked && asked.record === record && asked.positions === positions) {
        if (asked.solution) {
            asked.step = 0;
            state.hintSquare = null;
            drawLayer();
            showBox();
            announce(verdictSentence(asked.solution));
        }
        return asked.answer;
    }
    forget();
    const question = search.ask('solve', record, positions, ({ positions: searched }) => {
        if (asked?.id !== question.id) {
            return;  // a chunk the worker had searched before the cancel reached it
        }
        progressBar.value = searched;
        verdictLine.textContent = `Searching the lines from here: ${grouped(searched)} of ` +
            `${grouped(positions)} positions.`;
    });
    const answer = question.answer.then(
        /** @param {import('./search.js').Solution | null} solution */ solution => {
            if (!solution) {
                throw new Error('the search was cancelled: the battle changed before it was done');
            }
            if (asked?.id !== question.id) {
                throw new Error('the battle changed before the search was done');
            }
            asked.solution = solution;
            verdictLine.textContent = verdictSentence(solution);
            showBox();
            announce(verdictSentence(solution));
            return { verdict: solution.verdict, next: solution.next, line: solution.line,
                     positions: solution.positions };
        }, /** @param {Error} error */ error => {
            if (asked?.id === question.id) {
                verdictLine.textContent = `The search could not answer: ${error.message}.`;
                asked = null;
                showBox();
                box.hidden = Boolean(state.replay);
                announce(verdictLine.textContent);
            }
            throw error;
        });
    answer.catch(() => {});  // the page shows what went wrong; a caller may not be listening
    asked = { record, positions, id: question.id, answer, solution: null, step: 0 };
    progressBar.max = Math.max(positions, 1);
    progressBar.value = 0;
    verdictLine.textContent = 'Searching the lines from here\u2026';
    showBox();
    announce('Searching whether the battle can still be won.');
    return answer;
}

/** The answer's next step: the next press of the line, then the whole line as a replay. */
function nextStep() {
    const solution = asked?.solution;
    if (!asked || !solution?.next || !solution.line || state.running) {
        return;
    }
    if (asked.step === 0) {
        asked.step = 1;
        state.hintSquare = solution.next;
        showBox();
        cursorTo(solution.next.x, solution.next.y, 'The next press of the winning line:');
        return;
    }
    const error = openLine(solution.line);
    if (error) {
        verdictLine.textContent = `The line cannot be shown: ${error}`;
        announce(verdictLine.textContent);
    }
    showBox();
}

askButton.addEventListener('click', () => {
    hint();
});
moreButton.addEventListener('click', nextStep);

// H on the board: the question, or once it is answered its next step; while the search runs,
// how far it has come.
on('hintKey', () => {
    if (state.replay || state.ended || !glue.started()) {
        return;
    }
    if (asked?.record !== recordText()) {
        hint();
    } else if (!asked.solution) {
        announce(verdictLine.textContent);
    } else if (asked.solution.next) {
        nextStep();
    } else {
        announce(verdictSentence(asked.solution));
    }
});

// A command cancels the search under way, and makes the answer shown an answer about the battle
// before it.
on('commandStart', () => {
    if (asked && !asked.solution) {
        verdictLine.textContent = 'The search stopped: a command began before it was done. Ask ' +
            'again once it is over.';
        search.cancel(asked.id);
        asked = null;
        state.hintSquare = null;
        showBox();
        box.hidden = false;
        return;
    }
    forget();
});
on('commandDone', showAskButton);
on('end', forget);
// Taken back, a replay's step, played from a line or back from one: the answer stays while its
// line is shown, and then only where the battle on the board is still the one it was about.
on('replayed', () => {
    if (asked && !state.replay?.line && asked.record !== recordText()) {
        forget();
    } else {
        showBox();
        drawLayer();
    }
});

/** Once the panels show: the question's button. */
export const showWithPanels = showAskButton;
