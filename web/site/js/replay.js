// The replay of a shared battle, opened from a link (#record=TEXT): its commands stepped through,
// played one after another, and played from, when the battle becomes the player's own.
import { showBattle } from './commands.js';
import * as glue from './glue.js';
import { linkedText } from './link.js';
import { disableMenu } from './menu.js';
import { keep, keepNow, read, say, showControls } from './record.js';
import { replayPlace } from './sentences.js';
import { state } from './state.js';

const replayStepMs = 600;  // Play: one command every 0.6 s

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const replayPlaceElement = byId('replay-place');
const replayNotices = byId('replay-notices');
const playFromButton = byId('play-from');
const leaveButton = /** @type {HTMLButtonElement} */ (byId('replay-leave'));
const replayHeading = byId('replay-heading');
const boardArea = byId('board-area');

/** @returns {import('./state.js').Replay} the replay shown; its buttons show only with one */
const shownReplay = () => /** @type {import('./state.js').Replay} */ (state.replay);

// The page's address without the link's record, so that a reload does not open it again.
function dropLink() {
    history.replaceState(history.state, '', location.pathname + location.search);
}

/**
 * Before the first picture: the link's replay, where the page's address has one that reads; true
 * where it is shown. A link that does not read says so and leaves the kept battle to go on with.
 */
export function openLink() {
    const link = linkedText(location.hash);
    if (link === null) {
        return false;
    }
    const start = performance.now();
    const shared = read('vg_load_replay', link);
    performance.measure('vellumgard-link', { start, end: performance.now() });
    if (!('error' in shared)) {
        state.replay = {
            commands: shared.commands, shown: 0, ended: false, playing: 0, line: false,
        };
        disableMenu(true);  // nothing to exit from: the player's battle waits
        return true;
    }
    say(`This link's battle cannot be replayed. ${shared.error}`);
    dropLink();
    return false;
}

/** Once the panels show: the replay's set-up. */
export function showWithPanels() {
    if (state.replay) {
        showStep(0);
    }
}

/**
 * While the player's battle waits for a command: `line`, the record of a winning line the search
 * found for it, shown as a replay at the present command, the same bar stepping through it; the
 * player's battle stays as it is until Play from here makes a point of the line the player's own,
 * or Back to my battle shows it again. Returns the error where the line cannot be shown.
 * @param {string} line
 * @returns {string | null}
 */
export function openLine(line) {
    const shown = glue.showLine(line);
    if ('error' in shown) {
        return shown.error;
    }
    state.replay = { commands: shown.commands, shown: shown.shown, ended: false, playing: 0,
                     line: true };
    disableMenu(true);
    showKind();
    showStep(shown.shown);
    return null;
}

// The bar's heading and Back to my battle, as the replay is a link's or a line's.
function showKind() {
    const line = Boolean(state.replay?.line);
    replayHeading.textContent = line ? 'The winning line' : 'Replay of a shared battle';
    leaveButton.hidden = !line;
}

leaveButton.addEventListener('click', () => {
    if (!state.replay?.line) {
        return;
    }
    stopPlaying();
    const back = glue.leaveReplay();
    if (!back) {
        return;
    }
    state.replay = null;
    disableMenu(false);
    showBattle(back.log, 'Back to your battle, as you left it.');
    if (document.activeElement === leaveButton) {
        boardArea.focus();
    }
});

/**
 * The replay's battle after its first `shown` commands, with the last one's notices in the line
 * beside the board rather than in dialogs.
 * @param {number} shown
 */
function showStep(shown) {
    const replay = shownReplay();
    // shown is one of the replay's own places.
    const step = /** @type {import('./glue.js').Replayed} */ (glue.replayTo(shown));
    replay.shown = shown;
    replay.ended = step.ended;
    replayPlaceElement.textContent = replayPlace(glue.battle(), shown, replay.commands, step);
    replayNotices.replaceChildren(...step.notices.map(
        /** @param {string[]} notice */ ([caption, text]) => {
            const item = document.createElement('span');
            item.className = 'notice';
            const head = document.createElement('span');
            head.className = 'caption';
            head.textContent = caption;
            item.append(head, ' ', text);
            return item;
        }));
    replayNotices.hidden = step.notices.length === 0;
    showBattle(step.log, replayPlaceElement.textContent, step.notices);
    showControls();
}

function stopPlaying() {
    clearInterval(shownReplay().playing);
    shownReplay().playing = 0;
    showControls();
}

/**
 * In a replay, the battle after its first n commands, on the canvas; resolves with n.
 * @param {number} n
 * @returns {Promise<number>}
 */
export function replayTo(n) {
    const replay = state.replay;
    if (!replay) {
        return Promise.reject(new Error('no replay is shown: a link with #record= opens one'));
    }
    if (!Number.isInteger(n) || n < 0 || n > replay.commands) {
        return Promise.reject(new RangeError(
            `replayTo takes a whole number from 0 to ${replay.commands}`));
    }
    stopPlaying();
    showStep(n);
    return Promise.resolve(n);
}

byId('replay-back').addEventListener('click', () => {
    stopPlaying();
    showStep(shownReplay().shown - 1);
});
byId('replay-step').addEventListener('click', () => {
    stopPlaying();
    showStep(shownReplay().shown + 1);
});
byId('replay-end').addEventListener('click', () => {
    stopPlaying();
    showStep(shownReplay().commands);
});
// From the set-up again where the replay is at its end.
byId('replay-play').addEventListener('click', () => {
    const replay = shownReplay();
    if (replay.playing) {
        stopPlaying();
        return;
    }
    if (replay.shown === replay.commands) {
        showStep(0);
    }
    replay.playing = setInterval(() => {
        showStep(replay.shown + 1);
        if (replay.shown === replay.commands) {
            stopPlaying();
        }
    }, replayStepMs);
    showControls();
});

// The replay's battle as it is shown becomes the player's own, and the one kept in storage.
playFromButton.addEventListener('click', () => {
    stopPlaying();
    const played = glue.playFrom();
    if (!played) {
        return;
    }
    state.replay = null;
    dropLink();
    disableMenu(false);
    showBattle(played.log, 'The battle is yours from here.');
    if (document.activeElement === playFromButton) {
        boardArea.focus();  // the battle is played there now
    }
    keep();
});

// A link opened in this tab while the page is open: the page is opened again with it.
window.addEventListener('hashchange', () => {
    if (linkedText(location.hash) !== null) {
        keepNow();
        location.reload();
    }
});
