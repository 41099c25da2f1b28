// The battle's record on the page: the commands that reached the rules, which the module keeps
// (web/Main.cpp). The page keeps it in the browser's storage after every command, so that a reload
// or a later visit goes on with the battle; takes it back a command at a time; and shares it as a
// link that opens as a replay. A record's text comes from outside (the storage, a link): only the
// module reads it (readRecord, which trusts nothing in it), and the page shows it only as text.
'use strict';

(() => {
    const hooks = window.vellumgardHooks;
    const storageKey = 'vellumgard.battle';
    const linkPrefix = '#record=';
    const replayStepMs = 600;  // Play: one command every 0.6 s
    // A whole battle's record takes about a character a command, and reading one takes time in
    // proportion to its length: a text far longer than any battle's is refused before it reaches
    // the module, so that no link can keep the page busy for long.
    const longestRecord = 65536;

    const fileMenu = document.getElementById('file-menu');
    const own = document.getElementById('record-own');
    const takeBackButton = document.getElementById('take-back');
    const shareButton = document.getElementById('share');
    const shareBox = document.getElementById('share-box');
    const shareLine = document.getElementById('share-line');
    const replayBox = document.getElementById('replay');
    const replayPlace = document.getElementById('replay-place');
    const replayNotices = document.getElementById('replay-notices');
    const backButton = document.getElementById('replay-back');
    const stepButton = document.getElementById('replay-step');
    const playButton = document.getElementById('replay-play');
    const endButton = document.getElementById('replay-end');
    const playFromButton = document.getElementById('play-from');
    const notes = document.getElementById('record-notes');
    const panel = document.getElementById('record-panel');
    const boardArea = document.getElementById('board-area');

    let module = null;
    let ended = false;      // the player's battle is over: nothing more to keep or take back
    let replay = null;      // a shared battle shown: { commands, shown, ended }, until played from
    let playing = 0;        // the timer of Play
    let resumedLog = null;  // the resumed battle's log, which the panels show once they are there
    let saveQueued = false;

    // Read as the page loads, while the module compiles: the storage's first look takes a few
    // milliseconds, which would otherwise come before the first picture.
    let storage = null;  // where the browser lets the page keep anything
    let kept = null;     // the text kept there by an earlier visit
    try {
        storage = window.localStorage;
        kept = storage.getItem(storageKey);
    } catch {
        storage = null;
    }
    let saidCannotKeep = false;

    // The record's text of the battle on the board: the player's own, or a replay's as far as it
    // is shown.
    hooks.provide('record', () => {
        if (!module) {
            throw new Error('the battle has not started yet: wait for vellumgard.ready');
        }
        return recordText();
    });
    // Takes back the last command that changed the battle, with the computer's turns after it;
    // resolves once the battle before that command is on the canvas, and rejects, saying why,
    // where there is nothing to take back or not now.
    hooks.provide('takeBack', () => {
        const refusal = whyNoTakeBack();
        if (refusal) {
            return Promise.reject(new Error(refusal));
        }
        takeBack();
        return Promise.resolve();
    });
    // In a replay, the battle after its first n commands, on the canvas; resolves with n.
    hooks.provide('replayTo', n => {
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
    });

    // One line of its own for each thing the page has to say about the record.
    function say(line) {
        const item = document.createElement('p');
        item.textContent = line;
        notes.append(item);
        notes.hidden = false;
    }

    function cannotKeep() {
        if (!saidCannotKeep) {
            saidCannotKeep = true;
            say('This browser does not let the page keep the battle (its storage is off or ' +
                'full): a reload or a closed tab loses it.');
        }
    }

    function forget() {
        try {
            storage?.removeItem(storageKey);
        } catch {
            // Nothing kept that could be resumed.
        }
    }

    const commandWords = ({ kind, x, y }) => kind === 'exit' ? 'File > Exit, answered Yes' :
        `a ${kind} press on column ${x}, row ${y}`;

    const fromModule = pointer => module.UTF8ToString(pointer);
    const recordText = () => fromModule(module._vg_record());

    // A record's text given to one of the module's readers, vg_resume or vg_load_replay. Before
    // the battle begins and no command is under way, so ccall may pass the text.
    function read(entry, text) {
        if (text.length > longestRecord) {
            return { error: `The record has ${text.length} characters, far more than any ` +
                            `battle's (at most ${longestRecord} are read).` };
        }
        return JSON.parse(module.ccall(entry, 'string', ['string'], [text]));
    }

    // The record of a link to the page (#record=TEXT), or null.
    function linkedText() {
        if (!location.hash.startsWith(linkPrefix)) {
            return null;
        }
        const text = location.hash.slice(linkPrefix.length);
        try {
            return decodeURIComponent(text);  // where something on the way escaped characters
        } catch {
            return text;
        }
    }

    // The page's address without the link's record, so that a reload does not open it again.
    function dropLink() {
        history.replaceState(history.state, '', location.pathname + location.search);
    }

    // --- The start -----------------------------------------------------------------------------

    // Before the first picture: the link's replay, else the kept battle, else a new battle.
    // A link that does not read leaves the kept battle as it is, to go on with.
    hooks.on('start', instance => {
        module = instance;
        if (storage === null) {
            cannotKeep();
        }
        const link = linkedText();
        if (link !== null) {
            const start = performance.now();
            const shared = read('vg_load_replay', link);
            performance.measure('vellumgard-link', { start, end: performance.now() });
            if (!shared.error) {
                replay = { commands: shared.commands, shown: 0, ended: false };
                fileMenu.disabled = true;  // nothing to exit from: the player's battle waits
                return;
            }
            say(`This link's battle cannot be replayed. ${shared.error}`);
            dropLink();
        }
        if (kept !== null) {
            const start = performance.now();
            const resumed = read('vg_resume', kept);
            performance.measure('vellumgard-resume', { start, end: performance.now() });
            if (resumed.error) {
                say(`The battle kept from an earlier visit cannot be resumed, so a new one ` +
                    `begins. ${resumed.error}`);
                forget();
            } else if (resumed.ended) {
                forget();
            } else {
                resumedLog = resumed.log;
            }
        }
    });

    hooks.on('panels', () => {
        if (resumedLog) {
            const start = performance.now();
            hooks.showLog(resumedLog);  // the panels show the resumed battle already
            performance.measure('vellumgard-resume-log', { start, end: performance.now() });
            resumedLog = null;
        }
        if (replay) {
            showStep(0);
        }
        showControls();
    });

    // --- Keeping the battle --------------------------------------------------------------------

    // A link shown is of the battle as it was: gone with the next command.
    hooks.on('commandStart', () => {
        shareBox.hidden = true;
        showControls();
    });
    // Kept once the command's end has been shown: writing the record plays the battle again.
    hooks.on('commandDone', () => {
        if (!saveQueued) {
            saveQueued = true;
            setTimeout(keep, 0);
        }
    });
    hooks.on('end', () => {
        ended = true;
        forget();  // an ended battle is not resumed: the next visit begins a new one
        showControls();
    });
    // The page may be gone before the queued save's turn.
    const keepNow = () => {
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

    function keep() {
        saveQueued = false;
        showControls();
        if (replay || ended || storage === null) {
            return;
        }
        try {
            storage.setItem(storageKey, recordText());
        } catch {
            cannotKeep();
        }
    }

    // --- Take back -----------------------------------------------------------------------------

    function whyNoTakeBack() {
        if (!module) {
            return 'the battle has not started yet: wait for vellumgard.ready';
        }
        if (replay) {
            return 'a replay is shown: Play from here makes it a battle to take back in';
        }
        if (ended) {
            return 'the battle is over';
        }
        if (!hooks.idle()) {
            return 'a command is under way';
        }
        if (module._vg_can_take_back() !== 1) {
            return 'nothing to take back: the battle is as it began';
        }
        return null;
    }

    function takeBack() {
        const taken = JSON.parse(fromModule(module._vg_take_back()));
        hooks.showBattle(taken.log, `Took back ${commandWords(taken.command)}.`);
        shareBox.hidden = true;
        keep();
    }

    takeBackButton.addEventListener('click', () => {
        if (!whyNoTakeBack()) {
            takeBack();
        }
    });

    // --- Share ---------------------------------------------------------------------------------

    // The link is the page's own address, whatever the query, with the record's text, which is
    // made of URL-safe characters only.
    shareButton.addEventListener('click', () => {
        const link = new URL('index.html', location.href);
        link.hash = 'record=' + recordText();
        const shareLink = linkField();
        shareLink.value = link.href;
        shareLine.textContent = 'Copying the link\u2026';
        shareBox.hidden = false;
        const copied = navigator.clipboard?.writeText(link.href) ??
            Promise.reject(new Error('no clipboard'));
        copied.then(() => {
            shareLine.textContent = 'The link is copied. Whoever opens it sees this battle as a ' +
                'replay.';
        }, () => {
            shareLine.textContent = 'Copy this link: whoever opens it sees this battle as a replay.';
            shareLink.focus();
            shareLink.select();
        });
    });

    // The field that shows the link, made at the first Share: a text field on the page as it
    // loads costs its first picture a few milliseconds.
    function linkField() {
        let field = document.getElementById('share-link');
        if (!field) {
            field = document.createElement('input');
            field.type = 'text';
            field.id = 'share-link';
            field.readOnly = true;
            field.spellcheck = false;
            field.setAttribute('aria-label', 'The link to this battle');
            field.addEventListener('focus', () => field.select());
            shareBox.append(field);
        }
        return field;
    }

    // --- The replay ----------------------------------------------------------------------------

    // The replay's battle after its first `shown` commands, with the last one's notices in the
    // line beside the board rather than in dialogs.
    function showStep(shown) {
        const step = JSON.parse(fromModule(module._vg_replay_to(shown)));
        replay.shown = shown;
        replay.ended = step.ended;
        replayPlace.textContent = shown === 0 ?
            `The battle as it begins; ${replay.commands} commands follow.` :
            `Command ${shown} of ${replay.commands}: ${commandWords(step.command)}.` +
            (step.ended ? ' The battle is over.' : '');
        replayNotices.replaceChildren(...step.notices.map(([caption, text]) => {
            const item = document.createElement('span');
            item.className = 'notice';
            const head = document.createElement('span');
            head.className = 'caption';
            head.textContent = caption;
            item.append(head, ' ', text);
            return item;
        }));
        replayNotices.hidden = step.notices.length === 0;
        hooks.showBattle(step.log, replayPlace.textContent, step.notices);
        showControls();
    }

    function stopPlaying() {
        clearInterval(playing);
        playing = 0;
        showControls();
    }

    backButton.addEventListener('click', () => {
        stopPlaying();
        showStep(replay.shown - 1);
    });
    stepButton.addEventListener('click', () => {
        stopPlaying();
        showStep(replay.shown + 1);
    });
    endButton.addEventListener('click', () => {
        stopPlaying();
        showStep(replay.commands);
    });
    // From the set-up again where the replay is at its end.
    playButton.addEventListener('click', () => {
        if (playing) {
            stopPlaying();
            return;
        }
        if (replay.shown === replay.commands) {
            showStep(0);
        }
        playing = setInterval(() => {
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
        const played = JSON.parse(fromModule(module._vg_play_from()));
        if (!played) {
            return;
        }
        replay = null;
        dropLink();
        fileMenu.disabled = false;
        hooks.showBattle(played.log, 'The battle is yours from here.');
        if (document.activeElement === playFromButton) {
            boardArea.focus();  // the battle is played there now
        }
        keep();
    });

    // A link opened in this tab while the page is open: the page is opened again with it.
    window.addEventListener('hashchange', () => {
        if (linkedText() !== null) {
            keepNow();
            location.reload();
        }
    });

    function showControls() {
        const focused = document.activeElement;
        setControls();
        // A button that had the focus and cannot be pressed now hands it to the nearest one that
        // can, before it or else after it, so that the keyboard keeps its place (Step at the end
        // goes to Step back); where none can, to the board.
        if (panel.contains(focused) && focused.matches('button') &&
            (focused.disabled || focused.closest('[hidden]'))) {
            const buttons = [...panel.querySelectorAll('button')];
            const at = buttons.indexOf(focused);
            const usable = button => !button.disabled && !button.closest('[hidden]');
            (buttons.slice(0, at).reverse().find(usable) ?? buttons.slice(at + 1).find(usable) ??
             boardArea).focus();
        }
    }

    function setControls() {
        own.hidden = Boolean(replay);
        replayBox.hidden = !replay;
        if (replay) {
            const { shown, commands } = replay;
            backButton.disabled = shown === 0;
            stepButton.disabled = shown === commands;
            endButton.disabled = shown === commands;
            playButton.textContent = playing ? 'Pause' : 'Play';
            playButton.setAttribute('aria-pressed', String(Boolean(playing)));
            playButton.disabled = commands === 0;
            playFromButton.disabled = replay.ended;
            return;
        }
        takeBackButton.hidden = ended;
        takeBackButton.disabled = Boolean(whyNoTakeBack());
        shareButton.disabled = !module || (!ended && !hooks.idle());
    }
})();
