// The page's entry: it wires the page's modules to the module (glue.js), starts the battle, and is
// the one place that builds window.vellumgard, for tests and automation
// (docs/window-vellumgard.md documents it).
// index.html loads it as a module after vellumgard.js, the module's glue from the build.
import { endBattle, paces, pause, setPacing } from './commands.js';
import { showNotice } from './dialogs.js';
import { fitBoard, followPage, placeBoard } from './fit.js';
import * as glue from './glue.js';
import { showGuideOnFirstVisit } from './guide.js';
import { cursorSquare, sayFirstTurn } from './keyboard.js';
import { logNotice, notices } from './log.js';
import { refresh } from './panels.js';
import './pointer.js';
import { showProblem } from './problem.js';
import * as record from './record.js';
import * as replay from './replay.js';
import { failure } from './sentences.js';
import { loadSettings, setSetting } from './settings.js';
import { on, state } from './state.js';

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
     * The squares the computer-side unit on (column, row) could strike in its next turn, as
     * [[x, y], ...]; [] where none stands.
     * @param {number} column
     * @param {number} row
     */
    reach: (column, row) => glue.reach(column, row),
    /** Every notice of the battle so far, in order, as [[caption, text], ...]. */
    notices,
    /** Milliseconds per computer-side unit; 0 plays the computer's turns at once. */
    setPacing,
    /**
     * Where the notices of the computer's turns go: 'boxes' (dialogs) or 'log' (the log alone);
     * remembered, as the page's own setting is.
     * @param {string} where
     */
    setComputerTurns(where) {
        if (where !== 'boxes' && where !== 'log') {
            throw new RangeError("setComputerTurns takes 'boxes' or 'log'");
        }
        setSetting('computerTurns', where);
    },
    /** The keyboard cursor's square, { x, y }. */
    cursor: cursorSquare,
    /**
     * The battle's record, Take back and the replay of a link (docs/window-vellumgard.md says what
     * each does).
     */
    record: () => record.recordText(),
    takeBack: () => record.takeBack(),
    /** @param {number} n */
    replayTo: n => replay.replayTo(n),
});

// The layer and the panels, once the first picture is on the canvas.
function showPanels() {
    loadSettings();
    /** @type {HTMLElement} */ (document.getElementById('panels')).classList.remove('waiting');
    placeBoard();
    refresh();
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

/** @type {import('./glue.js').PageSide} */
const pageSide = {
    logNotice,
    paces,
    pause,
    showNotice,
    cannotDraw: problem => showProblem('Vellumgard cannot show its board: ' + problem + '.'),
    endBattle,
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
    glue.load(pageSide, cannotLoad).then(() => {
        // Before the first picture: the link's replay, else the kept battle, else a new battle.
        record.noteStorage();
        if (!replay.openLink()) {
            record.resume();
        }
        glue.start();
        if (state.problem) {
            return;
        }
        performance.mark('vellumgard-first-picture');
        // Once the first picture is on the screen: the layer and the panels, whose first layout
        // need not hold the picture back, the service worker, and then the images the picture did
        // not need (a press may be waiting on a dialog by then).
        requestAnimationFrame(() => setTimeout(() => {
            showPanels();
            record.showWithPanels();
            replay.showWithPanels();
            performance.mark('vellumgard-first-panels');
            settleReady.resolve();
            sayFirstTurn();
            showGuideOnFirstVisit();
            keepForOffline();
            const problem = glue.decodeRest();
            if (problem) {
                pageSide.cannotDraw(problem);
            }
        }, 0));
    }, cannotLoad);
}

fitBoard();
start();
