// The page's entry: it wires the page's modules to the module (glue.js), starts the battle, and is
// the one place that builds window.vellumgard, for tests and automation
// (docs/window-vellumgard.md documents it).
// index.html loads it as a module after vellumgard.js, the module's glue from the build. It
// imports only what the first picture needs; the rest of the page (play.js) is fetched after that
// picture, or before it where a kept battle or a link's replay is to be read first.
import { fitBoard, followPage, placeBoard } from './fit.js';
import * as glue from './glue.js';
import { kept } from './kept.js';
import { linkedText } from './link.js';
import { showProblem } from './problem.js';
import { failure } from './sentences.js';
import { on, state } from './state.js';

/** @type {typeof import('./play.js') | null} the rest of the page, once it is there */
let play = null;

/** The rest of the page, where it is there: every member of window.vellumgard but ready uses it. */
function later() {
    if (!play) {
        throw new Error('the battle has not started yet: wait for vellumgard.ready');
    }
    return play;
}

/**
 * Fetches the rest of the page; where a file of it does not arrive, the page says which
 * (index.html's vgModuleMissing) and cannot go on.
 * @returns {Promise<typeof import('./play.js')>}
 */
function loadPlay() {
    return import('./play.js').then(module => {
        play = module;
        return module;
    }, async () => {
        const sentence = await window.vgModuleMissing();
        showProblem(sentence);
        throw new Error(sentence);
    });
}

/** @type {{ resolve: () => void, reject: (error: Error) => void }} */
let settleReady = { resolve() {}, reject() {} };
/** @type {Promise<void>} */
const ready = new Promise((resolve, reject) => { settleReady = { resolve, reject }; });
ready.catch(() => {});  // a failure is shown on the page; nobody need be listening
on('problem', sentence => settleReady.reject(new Error(sentence)));

window.vellumgard = Object.freeze({
    ready,
    /** The battle's state dump, as vellumgard-sim prints it for `state`. */
    state: () => glue.stateDump(),
    /**
     * What a left press on square (column, row) would do, before the computer's turns
     * (docs/window-vellumgard.md lists every member), or null while a command runs or once the
     * battle is over.
     * @param {number} column
     * @param {number} row
     */
    forecast: (column, row) => glue.forecast(column, row),
    /**
     * What a left press on square (column, row) would do, the computer's turns after it included:
     * { notices, units, turns: [{ id, walk, target }, ...], won, lost, next }
     * (docs/window-vellumgard.md lists every member), or null where forecast() is null. It changes
     * nothing.
     * @param {number} column
     * @param {number} row
     */
    reply: (column, row) => glue.reply(column, row),
    /**
     * The squares the computer-side unit on (column, row) could strike in its next turn, as
     * [[x, y], ...]; [] where none stands.
     * @param {number} column
     * @param {number} row
     */
    reach: (column, row) => glue.reach(column, row),
    /** Every notice of the battle so far, in order, as [[caption, text], ...]. */
    notices: () => later().notices(),
    /**
     * Milliseconds per computer-side unit; 0 plays the computer's turns at once.
     * @param {number} ms
     */
    setPacing: ms => later().setPacing(ms),
    /**
     * Where the notices of the computer's turns go: 'boxes' (dialogs) or 'log' (the log alone);
     * remembered, as the page's own setting is.
     * @param {string} where
     */
    setComputerTurns(where) {
        if (where !== 'boxes' && where !== 'log') {
            throw new RangeError("setComputerTurns takes 'boxes' or 'log'");
        }
        later().setSetting('computerTurns', where);
    },
    /** The keyboard cursor's square, { x, y }. */
    cursor: () => later().cursorSquare(),
    /**
     * The battle's record, Take back and the replay of a link (docs/window-vellumgard.md says what
     * each does).
     */
    record: () => later().record.recordText(),
    takeBack: () => later().record.takeBack(),
    /** @param {number} n */
    replayTo: n => later().replay.replayTo(n),
    /**
     * "Can I still win?" for the battle on the board: a promise of
     * { verdict, next: { x, y } | null, line: TEXT | null, positions }, as vellumgard-sim --solve
     * answers for record(); `positions` bounds the search (250,000 where not given).
     * @param {{ positions?: number }} [options]
     */
    hint: options => later().hint.hint(options),
    /**
     * In a replay, the verdict after each of its commands: a promise of
     * { verdicts: [...], lastWin, firstLost } (command counts; null where there is none), as
     * vellumgard-sim --analyse answers for the replay's record.
     */
    analyse: () => later().analyse(),
});

// The layer and the panels, once the first picture is on the canvas.
function showPanels() {
    later().loadSettings();
    /** @type {HTMLElement} */ (document.getElementById('panels')).classList.remove('waiting');
    placeBoard();
    later().refresh();
    followPage();
}

// The service worker keeps the site's files for the visits after this one (service-worker.js).
// Registered once the first picture is on the screen, so that it never holds that up. Browsers
// allow one only on https:// and the computer's own addresses, and some not in a private window;
// the game then simply needs the network every time.
function keepForOffline() {
    if (!window.isSecureContext || !('serviceWorker' in navigator)) {
        return;
    }
    navigator.serviceWorker.register('service-worker.js').catch(error => {
        console.warn('Vellumgard will not be kept for offline play: ' + error.message);
    });
}

/** @param {unknown} reason */
const cannotLoad = reason =>
    showProblem('Vellumgard could not be loaded: ' + failure(reason) + '.');

// The module calls these only in a command, which the rest of the page starts.
/** @type {import('./glue.js').PageSide} */
const pageSide = {
    logNotice: (caption, text, computer) => later().logNotice(caption, text, computer),
    paces: () => later().paces(),
    pause: unitId => later().pause(unitId),
    showNotice: (caption, text, yesNo) => later().showNotice(caption, text, yesNo),
    cannotDraw: problem => showProblem('Vellumgard cannot show its board: ' + problem + '.'),
    endBattle: () => later().endBattle(),
};

function start() {
    if (location.protocol === 'file:') {
        showProblem('Vellumgard cannot run from index.html opened as a file: browsers do not ' +
                    'load WebAssembly from files, so the folder is to be served by a web server ' +
                    '(README.txt says how).');
        return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        showProblem('This browser cannot run Vellumgard: it has no WebAssembly.');
        return;
    }
    if (!glue.glueArrived()) {
        showProblem('Vellumgard could not be loaded: the file vellumgard.js did not arrive.');
        return;
    }
    // A battle to read before the first picture, which shows it: the link's replay, else the
    // battle kept by an earlier visit. Without one the first picture is the new battle's, and the
    // rest of the page, which would read them, comes after it.
    const readFirst = linkedText(location.hash) !== null || kept !== null;
    const loaded = glue.load(pageSide, cannotLoad);
    (readFirst ? Promise.all([loaded, loadPlay()]) : loaded).then(() => {
        if (play) {
            play.record.noteStorage();
            if (!play.replay.openLink()) {
                play.record.resume();
            }
        }
        glue.start();
        if (state.problem) {
            return;
        }
        performance.mark('vellumgard-first-picture');
        // Once the first picture is on the screen (a frame on) and the rest of the page has
        // arrived, whichever is later: the layer and the panels, whose first layout need not hold
        // the picture back, the service worker, and then the images the picture did not need (a
        // press may be waiting on a dialog by then).
        /** @type {Promise<void>} */
        const shown = new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
        Promise.all([play ?? loadPlay(), shown]).then(([rest]) => {
            if (!readFirst) {
                rest.record.noteStorage();
            }
            showPanels();
            rest.record.showWithPanels();
            rest.replay.showWithPanels();
            rest.hint.showWithPanels();
            performance.mark('vellumgard-first-panels');
            settleReady.resolve();
            rest.sayFirstTurn();
            rest.showGuideOnFirstVisit();
            keepForOffline();
            const problem = glue.decodeRest();
            if (problem) {
                pageSide.cannotDraw(problem);
            }
        }, () => {});  // loadPlay has said what did not arrive
    }, error => {
        if (!state.problem) {
            cannotLoad(error);
        }
    });
}

fitBoard();
start();
