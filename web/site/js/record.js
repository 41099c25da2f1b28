// The battle's record on the page: the commands that reached the rules, which the module keeps
// (web/module/Main.cpp). The page keeps it in the browser's storage after every command, so that a
// reload or a later visit goes on with the battle; takes it back a command at a time; and shares it
// as a link that opens as a replay (replay.js). A record's text comes from outside (the storage, a
// link): only the module reads it (readRecord, which trusts nothing in it), and the page shows it
// only as text.
import { idle, showBattle } from './commands.js';
import * as glue from './glue.js';
import { kept, storage, storageKey } from './kept.js';
import { showLog } from './log.js';
import { shareLink, tooLong } from './link.js';
import { commandSentence } from './sentences.js';
import { on, state } from './state.js';

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const own = byId('record-own');
const takeBackButton = /** @type {HTMLButtonElement} */ (byId('take-back'));
const shareButton = /** @type {HTMLButtonElement} */ (byId('share'));
const shareBox = byId('share-box');
const shareLine = byId('share-line');
const replayBox = byId('replay');
const backButton = /** @type {HTMLButtonElement} */ (byId('replay-back'));
const stepButton = /** @type {HTMLButtonElement} */ (byId('replay-step'));
const playButton = /** @type {HTMLButtonElement} */ (byId('replay-play'));
const endButton = /** @type {HTMLButtonElement} */ (byId('replay-end'));
const playFromButton = /** @type {HTMLButtonElement} */ (byId('play-from'));
const notes = byId('record-notes');
const panel = byId('record-panel');
const boardArea = byId('board-area');

/** @type {[string, string, boolean][] | null} the resumed battle's log, for the panels */
let resumedLog = null;
let saveQueued = false;
let saidCannotKeep = false;

/**
 * One line of its own for each thing the page has to say about the record.
 * @param {string} line
 */
export function say(line) {
    const item = document.createElement('p');
    item.textContent = line;
    notes.append(item);
    notes.hidden = false;
}

function cannotKeep() {
    if (!saidCannotKeep) {
        saidCannotKeep = true;
        say('This browser does not let the page keep the battle (its storage is off or full): a ' +
            'reload or a closed tab loses it.');
    }
}

function forget() {
    try {
        storage?.removeItem(storageKey);
    } catch {
        // Nothing kept that could be resumed.
    }
}

/**
 * A record's text given to one of the module's readers, refused where it is far too long.
 * @template {'vg_resume' | 'vg_load_replay'} Entry
 * @param {Entry} entry
 * @param {string} text
 */
export function read(entry, text) {
    const refusal = tooLong(text);
    return refusal ? { error: refusal } : glue.readRecord(entry, text);
}

/** Before the first picture: says where the browser keeps nothing. */
export function noteStorage() {
    if (storage === null) {
        cannotKeep();
    }
}

/**
 * Before the first picture, where no link's replay is shown: the battle kept by an earlier visit
 * is resumed, or, where it does not read, a new one begins.
 */
export function resume() {
    if (kept === null) {
        return;
    }
    const start = performance.now();
    const resumed = read('vg_resume', kept);
    performance.measure('vellumgard-resume', { start, end: performance.now() });
    if ('error' in resumed) {
        say('The battle kept from an earlier visit cannot be resumed, so a new one begins. ' +
            resumed.error);
        forget();
    } else if (resumed.ended) {
        forget();
    } else {
        resumedLog = resumed.log;
    }
}

/** Once the panels show: the resumed battle's log, and the record's buttons. */
export function showWithPanels() {
    if (resumedLog) {
        const start = performance.now();
        showLog(resumedLog);  // the panels show the resumed battle already
        performance.measure('vellumgard-resume-log', { start, end: performance.now() });
        resumedLog = null;
    }
    showControls();
}

// A link shown is of the battle as it was: gone with the next command.
on('commandStart', () => {
    shareBox.hidden = true;
    showControls();
});
// Kept once the command's end has been shown: writing the record plays the battle again.
on('commandDone', () => {
    if (!saveQueued) {
        saveQueued = true;
        setTimeout(keep, 0);
    }
});
on('end', () => {
    forget();  // an ended battle is not resumed: the next visit begins a new one
    showControls();
});

/** Keeps the record now where a keep is queued: the page may be gone before its turn. */
export const keepNow = () => {
    if (saveQueued) {
        keep();
    }
};
window.addEventListener('pagehide', keepNow);
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
        keepNow();
    }
});

/** Keeps the player's battle in the browser's storage. */
export function keep() {
    saveQueued = false;
    showControls();
    if (state.replay || state.ended || storage === null) {
        return;
    }
    try {
        storage.setItem(storageKey, glue.recordText());
    } catch {
        cannotKeep();
    }
}

/** The record's text of the battle on the board: the player's, or a replay's as far as shown. */
export function recordText() {
    if (!glue.started()) {
        throw new Error('the battle has not started yet: wait for vellumgard.ready');
    }
    return glue.recordText();
}

function whyNoTakeBack() {
    if (!glue.started()) {
        return 'the battle has not started yet: wait for vellumgard.ready';
    }
    if (state.replay) {
        return 'a replay is shown: Play from here makes it a battle to take back in';
    }
    if (state.ended) {
        return 'the battle is over';
    }
    if (!idle()) {
        return 'a command is under way';
    }
    if (!glue.canTakeBack()) {
        return 'nothing to take back: the battle is as it began';
    }
    return null;
}

function takeBackNow() {
    // whyNoTakeBack has said there is a command to take back.
    const taken = /** @type {NonNullable<ReturnType<typeof glue.takeBack>>} */ (glue.takeBack());
    showBattle(taken.log, `Took back: ${commandSentence(glue.battle(), taken.command)}`);
    shareBox.hidden = true;
    keep();
}

/**
 * Takes back the last command that changed the battle, with the computer's turns after it;
 * resolves once the battle before that command is on the canvas, and rejects, saying why, where
 * there is nothing to take back or not now.
 * @returns {Promise<void>}
 */
export function takeBack() {
    const refusal = whyNoTakeBack();
    if (refusal) {
        return Promise.reject(new Error(refusal));
    }
    takeBackNow();
    return Promise.resolve();
}

takeBackButton.addEventListener('click', () => {
    if (!whyNoTakeBack()) {
        takeBackNow();
    }
});

shareButton.addEventListener('click', () => {
    const link = shareLink(location.href, glue.recordText());
    const field = linkField();
    field.value = link;
    shareLine.textContent = 'Copying the link\u2026';
    shareBox.hidden = false;
    const copied = navigator.clipboard?.writeText(link) ??
        Promise.reject(new Error('no clipboard'));
    copied.then(() => {
        shareLine.textContent = 'The link is copied. Whoever opens it sees this battle as a ' +
            'replay.';
    }, () => {
        shareLine.textContent = 'Copy this link: whoever opens it sees this battle as a replay.';
        field.focus();
        field.select();
    });
});

/**
 * The field that shows the link, made at the first Share: a text field on the page as it loads
 * costs its first picture a few milliseconds.
 * @returns {HTMLInputElement}
 */
function linkField() {
    let field = /** @type {HTMLInputElement | null} */ (document.getElementById('share-link'));
    if (!field) {
        const made = document.createElement('input');
        made.type = 'text';
        made.id = 'share-link';
        made.readOnly = true;
        made.spellcheck = false;
        made.setAttribute('aria-label', 'The link to this battle');
        made.addEventListener('focus', () => made.select());
        shareBox.append(made);
        field = made;
    }
    return field;
}

/** The record panel's buttons as the battle or the replay stands, the focus kept in the panel. */
export function showControls() {
    const focused = /** @type {HTMLElement | null} */ (document.activeElement);
    setControls();
    // A button that had the focus and cannot be pressed now hands it to the nearest one that can,
    // before it or else after it, so that the keyboard keeps its place (Step at the end goes to
    // Step back); where none can, to the board.
    if (focused && panel.contains(focused) && focused instanceof HTMLButtonElement &&
        (focused.disabled || focused.closest('[hidden]'))) {
        const buttons = [...panel.querySelectorAll('button')];
        const at = buttons.indexOf(focused);
        /** @param {HTMLButtonElement} button */
        const usable = button => !button.disabled && !button.closest('[hidden]');
        (buttons.slice(0, at).reverse().find(usable) ?? buttons.slice(at + 1).find(usable) ??
         boardArea).focus();
    }
}

function setControls() {
    const replay = state.replay;
    own.hidden = Boolean(replay);
    replayBox.hidden = !replay;
    if (replay) {
        const { shown, commands, playing } = replay;
        backButton.disabled = shown === 0;
        stepButton.disabled = shown === commands;
        endButton.disabled = shown === commands;
        playButton.textContent = playing ? 'Pause' : 'Play';
        playButton.setAttribute('aria-pressed', String(Boolean(playing)));
        playButton.disabled = commands === 0;
        playFromButton.disabled = replay.ended;
        return;
    }
    takeBackButton.hidden = state.ended;
    takeBackButton.disabled = Boolean(whyNoTakeBack());
    shareButton.disabled = !glue.started() || (!state.ended && !idle());
}
