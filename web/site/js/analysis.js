// "Analyse", in a replay: the search's verdict on the battle after each of its commands, in the
// worker (search.js), each position within the same budget as vellumgard-sim --analyse, and marked
// on the replay bar: the last command after which a win was still found, the first after which
// the battle was proved lost (the point of no return), and every position the search could not
// tell, where it is. Said in the live region, with buttons to go to either mark.
import * as glue from './glue.js';
import { announce } from './live.js';
import { replayTo } from './replay.js';
import * as search from './search.js';
import { on, state } from './state.js';

/**
 * What analyse() resolves with: verdicts[n] for the battle after the replay's first n commands,
 * and the command counts of the last win and the first loss, null where there is none.
 * @typedef {{ verdicts: ('win' | 'lost' | 'unknown')[], lastWin: number | null,
 *   firstLost: number | null }} Analysed
 */

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const analyseButton = /** @type {HTMLButtonElement} */ (byId('analyse'));
const box = byId('analysis');
const marks = byId('analysis-marks');
const line = byId('analysis-line');
const lastWinButton = /** @type {HTMLButtonElement} */ (byId('analysis-last-win'));
const firstLostButton = /** @type {HTMLButtonElement} */ (byId('analysis-first-lost'));

/**
 * The analysis of the replay shown: its whole record, the search while it runs, its answer.
 * @type {{ record: string, id: number, answer: Promise<Analysed>, analysed: Analysed | null }
 *   | null}
 */
let current = null;

/** @param {number} n */
const after = n => n === 0 ? 'at the set-up' : `after command ${n}`;

/**
 * The sentence of an analysis.
 * @param {Analysed} analysed
 */
export function analysisSentence({ verdicts, lastWin, firstLost }) {
    const parts = [
        lastWin === null ? 'No win was found after any command.' :
            `A win was still found ${after(lastWin)}.`,
        firstLost === null ? 'The battle was never proved lost.' :
            `It was proved lost ${after(firstLost)}: the point of no return.`,
    ];
    const unknown = verdicts.filter(verdict => verdict === 'unknown').length;
    if (unknown > 0) {
        parts.push(`The search could not tell ${unknown === 1 ? 'once' : `${unknown} times`}, ` +
                   'marked grey on the bar.');
    }
    return parts.join(' ');
}

/**
 * The marks on the replay bar, one for each position, and the line that says them.
 * @param {Analysed} analysed
 */
function showMarks(analysed) {
    const { verdicts, lastWin, firstLost } = analysed;
    if (marks.childElementCount !== verdicts.length) {
        marks.replaceChildren(...verdicts.map(() => document.createElement('span')));
    }
    verdicts.forEach((verdict, n) => {
        const mark = /** @type {HTMLElement} */ (marks.children[n]);
        mark.className = verdict + (n === lastWin ? ' last-win' : '') +
            (n === firstLost ? ' first-lost' : '') + (n === state.replay?.shown ? ' shown' : '');
        mark.title = `${after(n)}: ${verdict}`;
    });
    line.textContent = analysisSentence(analysed);
    lastWinButton.hidden = lastWin === null;
    lastWinButton.textContent = `Last win: ${lastWin === 0 ? 'the set-up' : `command ${lastWin}`}`;
    firstLostButton.hidden = firstLost === null;
    firstLostButton.textContent = `Point of no return: command ${firstLost}`;
}

/**
 * Analyses the replay shown (at once where it has been already) and marks the bar; rejects
 * outside a replay.
 * @returns {Promise<Analysed>}
 */
export function analyse() {
    if (!state.replay) {
        return Promise.reject(new Error('no replay is shown: a link with #record= opens one'));
    }
    const record = glue.replayRecord();
    if (current?.record === record) {
        return current.answer;
    }
    const commands = state.replay.commands;
    const question = search.ask('analyse', record, search.defaultPositions, ({ verdicts }) => {
        if (current?.id !== question.id) {
            return;
        }
        line.textContent = `Analysing: ${verdicts?.length ?? 0} of ${commands + 1} positions ` +
            'searched.';
    });
    const answer = question.answer.then(
        /** @param {import('./search.js').Verdicts | null} found */ found => {
            if (!found || current?.id !== question.id) {
                throw new Error('the analysis was cancelled: the replay was left');
            }
            const verdicts = found.verdicts;
            const lastWin = verdicts.lastIndexOf('win');
            const firstLost = verdicts.indexOf('lost');
            const analysed = { verdicts, lastWin: lastWin < 0 ? null : lastWin,
                               firstLost: firstLost < 0 ? null : firstLost };
            current.analysed = analysed;
            analyseButton.disabled = false;
            showMarks(analysed);
            announce(`Analysis: ${analysisSentence(analysed)}`);
            return analysed;
        }, /** @param {Error} error */ error => {
            if (current?.id === question.id) {
                current = null;
                analyseButton.disabled = false;
                line.textContent = `The analysis could not be done: ${error.message}.`;
                announce(line.textContent);
            }
            throw error;
        });
    answer.catch(() => {});  // the page shows what went wrong; a caller may not be listening
    current = { record, id: question.id, answer, analysed: null };
    box.hidden = false;
    marks.replaceChildren();
    lastWinButton.hidden = true;
    firstLostButton.hidden = true;
    line.textContent = `Analysing: 0 of ${commands + 1} positions searched.`;
    analyseButton.disabled = true;
    announce(`Analysing the replay: the search after each of its ${commands} commands.`);
    return answer;
}

analyseButton.addEventListener('click', () => {
    analyse();
});
lastWinButton.addEventListener('click', () => {
    if (current?.analysed?.lastWin != null) {
        replayTo(current.analysed.lastWin);
    }
});
firstLostButton.addEventListener('click', () => {
    if (current?.analysed?.firstLost != null) {
        replayTo(current.analysed.firstLost);
    }
});

// A step of the replay moves the bar's mark of the command shown; leaving the replay, or another
// replay shown, ends the analysis.
on('replayed', () => {
    if (current && (!state.replay || glue.replayRecord() !== current.record)) {
        if (!current.analysed) {
            search.cancel(current.id);
        }
        current = null;
        box.hidden = true;
        analyseButton.disabled = false;
        return;
    }
    if (current?.analysed) {
        showMarks(current.analysed);
    }
});
