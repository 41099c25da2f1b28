// The battle by keyboard and with a screen reader: a cursor on the board that the arrow keys move,
// Enter, Space and I as presses on its square, the File menu and the dialogs by key, and a live
// region that reads out each notice, whose turn it is after each command and what the cursor
// stands on (the dialog's own region while a dialog is open). What it says of a square comes from
// the rules through the page: the unit, the ground, whether the picture shows it lit, and what a
// left press there would do (the forecast).
'use strict';

(() => {
    const hooks = window.vellumgardHooks;
    const squares = 12;        // columns and rows of the play area
    const readGapMs = 100;     // the live region stays empty this long before a text, and shows
                               // each text this long at least, so that screen readers catch both
    const area = document.getElementById('board-area');
    const canvas = document.getElementById('board');
    const region = document.getElementById('announcer');
    const boxRegion = document.getElementById('notice-announcer');
    const fileMenu = document.getElementById('file-menu');
    const fileItems = document.getElementById('file-items');
    const exitCommand = document.getElementById('exit-command');
    const dialog = document.getElementById('notice');
    const squareHeading = document.getElementById('square-heading');

    const cursor = { x: 0, y: 0 };
    let cursorRests = false;  // the square's panel shows the cursor's square, not the pointer's
    let engaged = false;      // the board is played by keyboard: the cursor and the ring show
    let stateBefore = null;   // the state dump as the command under way began
    let returnFocus = null;   // where the focus goes when the open dialog closes
    let keyMenuUntil = 0;     // a key's right press: the browser's menu that may follow is refused

    hooks.provide('cursor', () => ({ x: cursor.x, y: cursor.y }));

    // --- The live region -----------------------------------------------------------------------

    // Texts to read, in order; a newer text of a kind ('cursor': where the cursor stands,
    // 'replayed': what the page shows of the battle played again) replaces one of that kind not
    // yet read.
    const queue = [];
    let reading = false;
    function announce(text, { kind = null } = {}) {
        if (kind) {
            const stale = queue.findIndex(item => item.kind === kind);
            if (stale >= 0) {
                queue.splice(stale, 1);
            }
        }
        queue.push({ text, kind });
        if (!reading) {
            readNext();
        }
    }
    // While a dialog is open the rest of the page is inert and goes unread: the texts go to the
    // dialog's own region then. Emptied before each text, so that the same text twice is read
    // twice.
    const reader = () => dialog.open ? boxRegion : region;
    function readNext() {
        const item = queue.shift();
        reading = Boolean(item);
        if (!item) {
            return;
        }
        reader().textContent = '';
        setTimeout(() => {
            reader().textContent = item.text;
            setTimeout(readNext, readGapMs);
        }, readGapMs);
    }

    // --- What is said --------------------------------------------------------------------------

    const unitOn = (battle, x, y) =>
        battle.units.find(u => u.alive && u.x === x && u.y === y) ?? null;
    const unitById = (battle, id) => battle.units[id - 1];

    const hitPoints = hp => `${hp} hit point${hp === 1 ? '' : 's'}`;

    function turnLine(battle) {
        const unit = unitById(battle, battle.current);
        return `${unit.name}'s turn, ${hitPoints(unit.hp)}`;
    }

    // "Column 4, row 10: grass, lit: Brannoc can move here".
    function squareSentence(x, y) {
        const battle = hooks.battle();
        const ground = hooks.ground();
        const kind = ground.kinds[ground.terrain[x * squares + y]].name.toLowerCase();
        const unit = unitOn(battle, x, y);
        let text = `Column ${x}, row ${y}: `;
        if (unit) {
            const now = !battle.ended && unit.id === battle.current ? ', whose turn it is' : '';
            text += `${unit.name}, ${unit.player ? 'yours' : 'computer'}, ${hitPoints(unit.hp)}` +
                `${now}, on ${kind}`;
        } else {
            text += kind;
        }
        if (battle.lit.some(([litX, litY]) => litX === x && litY === y)) {
            text += ', lit';
        }
        const press = battle.ended || hooks.running() ? null : hooks.forecast(x, y);
        return press ? `${text}: ${pressPhrase(battle, press)}` : text;
    }

    // What a left press would do, from the forecast.
    function pressPhrase(battle, f) {
        const me = unitById(battle, battle.current).name;
        const name = id => unitById(battle, id).name;
        // Each unit the press changes: its hit points before and after, its fall, its push.
        const outcome = f.changes.flatMap(({ id, before, after }) => {
            const hp = `${before.hp} to ${hitPoints(after.hp)}`;
            if (after.hp <= 0 && before.hp > 0) {
                return [`${name(id)} falls (${hp})`];
            }
            const parts = before.hp !== after.hp ? [hp] : [];
            if (f.press === 'attack' && (before.x !== after.x || before.y !== after.y)) {
                parts.push(`pushed to column ${after.x}, row ${after.y}`);
            }
            return parts.length ? [`${name(id)} ${parts.join(', ')}`] : [];
        });
        switch (f.press) {
        case 'wait': {
            const { before, after } = f.changes.find(c => c.id === battle.current);
            return `${me} waits, Charge ${before.charge} to ${after.charge}`;
        }
        case 'move':
            return `${me} can move here`;
        case 'moveEngaged':
            return `${me} can move here, next to an enemy, and keeps the turn`;
        case 'give':
            return `${me} gives health: ${outcome.join(', ')}`;
        case 'pass':
            return `ends ${me}'s turn`;
        case 'attack':
            return `${me} attacks: ${outcome.join(', ')}` + (f.won ? ', and wins the battle' : '');
        default:  // a refusal: its one notice
            return `refused, ${f.notices[0][1]}`;
        }
    }

    const noticeLine = (caption, text) =>
        /[!?.:]$/.test(caption) ? `${caption} ${text}` : `${caption}: ${text}`;

    // --- The cursor ----------------------------------------------------------------------------

    // While the board is played by keyboard; the ring round the board shows with it.
    function showCursor() {
        const shown = engaged && document.activeElement === area;
        area.classList.toggle('keyboard', shown);
        return shown;
    }

    // The cursor's square is what the square's panel, the forecast and the layer point at.
    function restOnCursor() {
        cursorRests = true;
        squareHeading.textContent = 'Under the cursor';
        hooks.restOn([cursor.x, cursor.y]);
        hooks.drawLayer();
    }

    function moveCursor(x, y) {
        cursor.x = Math.min(squares - 1, Math.max(0, x));
        cursor.y = Math.min(squares - 1, Math.max(0, y));
        restOnCursor();
        announce(squareSentence(cursor.x, cursor.y), { kind: 'cursor' });
    }

    function toCurrentUnit() {
        const battle = hooks.battle();
        const unit = unitById(battle, battle.current);
        if (unit.alive) {
            cursor.x = unit.x;
            cursor.y = unit.y;
        }
    }

    // A dark band and a light band inside the square, within the pointer's outline (which tells
    // by its colour what a press would do): one of the two stands out on any ground.
    hooks.on('layer', (c, g) => {
        if (!showCursor()) {
            return;
        }
        const band = Math.round(g.line * 1.5);
        const inset = Math.ceil(g.line * 1.5);
        const { left, top, width, height } = g.box(cursor.x, cursor.y);
        const ring = (offset, colour) => {
            const x = left + offset;
            const y = top + offset;
            const w = width - 2 * offset;
            const h = height - 2 * offset;
            c.fillStyle = colour;
            c.fillRect(x, y, w, band);
            c.fillRect(x, y + h - band, w, band);
            c.fillRect(x, y + band, band, h - 2 * band);
            c.fillRect(x + w - band, y + band, band, h - 2 * band);
        };
        ring(inset, '#000');
        ring(inset + band, '#fff');
    });

    // --- Keys on the board ---------------------------------------------------------------------

    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

    // Keys that would scroll the page, which stays put while the board has the focus; Alt with
    // the left or right arrow, the browser's Back and Forward, is left to it.
    const scrolling = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp',
                       'PageDown', ' '];

    area.addEventListener('keydown', event => {
        if (event.target !== area) {
            return;
        }
        const key = event.key;
        if (event.ctrlKey || event.metaKey || event.altKey) {
            if (scrolling.includes(key) && !(event.altKey && key in steps && !steps[key][1])) {
                event.preventDefault();
            }
            return;
        }
        const rightPress = key === 'ContextMenu' || (key === 'F10' && event.shiftKey) ||
            key.toLowerCase() === 'i';
        const ours = key in steps || key === 'Home' || key === 'Enter' || key === ' ' || rightPress;
        // Nothing scrolls, and Enter, once the command's dialog has the focus, does not go on to
        // press its button.
        if (ours || scrolling.includes(key)) {
            event.preventDefault();
        }
        if (!ours) {
            return;
        }
        if (!hooks.battle()) {
            return;
        }
        engaged = true;
        if (hooks.running()) {
            hooks.pressSquare('left', cursor.x, cursor.y);  // only plays the pacing out
            return;
        }
        if (key in steps) {
            const [dx, dy] = steps[key];
            moveCursor(cursor.x + dx, cursor.y + dy);
        } else if (key === 'Home') {
            toCurrentUnit();
            moveCursor(cursor.x, cursor.y);
        } else if (!event.repeat) {
            if (rightPress) {
                keyMenuUntil = performance.now() + 1000;
            }
            restOnCursor();
            hooks.pressSquare(rightPress ? 'right' : 'left', cursor.x, cursor.y);
        }
    });
    // The context-menu key and Shift+F10 are right presses above; no browser menu follows them,
    // also where the information's dialog has the focus by then.
    area.addEventListener('contextmenu', event => event.preventDefault());
    document.addEventListener('contextmenu', event => {
        if (performance.now() < keyMenuUntil) {
            event.preventDefault();
        }
    });

    area.addEventListener('focus', event => {
        engaged ||= area.matches(':focus-visible');
        if (!hooks.battle() || !engaged) {
            return;
        }
        restOnCursor();
        // Back from a dialog or the menu, the turn line or the notice has said enough.
        const back = event.relatedTarget;
        if (!dialog.contains(back) && !fileItems.contains(back)) {
            announce(squareSentence(cursor.x, cursor.y), { kind: 'cursor' });
        }
    });
    area.addEventListener('blur', event => {
        // A dialog of the board's own command takes the focus and gives it back.
        if (hooks.running() || dialog.contains(event.relatedTarget)) {
            hooks.drawLayer();
            return;
        }
        engaged = false;
        area.classList.remove('keyboard');
        if (cursorRests) {
            cursorRests = false;
            hooks.restOn(null);
        }
        hooks.drawLayer();
    });
    canvas.addEventListener('pointermove', () => {
        cursorRests = false;
        squareHeading.textContent = 'Under the pointer';
    });

    // --- Commands ------------------------------------------------------------------------------

    hooks.on('commandStart', () => {
        stateBefore = window.vellumgard.state();
    });
    // A command that changed the battle hands the turn on (or moves the unit that keeps it): the
    // cursor goes back to the unit whose turn it is, and the turn is said. A refusal, a right
    // press or Exit answered No changes nothing, and the cursor stays where the player put it.
    hooks.on('commandDone', () => {
        if (hooks.ended() || window.vellumgard.state() === stateBefore) {
            return;
        }
        toCurrentUnit();
        announce(turnLine(hooks.battle()));
        if (cursorRests) {
            restOnCursor();
        } else {
            hooks.drawLayer();
        }
    });

    // The battle played again from its record (taken back, a replay's step, played from): what
    // the page now shows is said, with the boxes of the command shown last and whose turn it is,
    // and the cursor goes back to the unit whose turn it is, as after a command.
    let saidReplayed = false;
    hooks.on('replayed', (sentence, notices) => {
        saidReplayed = true;
        const battle = hooks.battle();
        const turn = battle.ended ? [] : [turnLine(battle)];
        announce([sentence, ...notices.map(([caption, text]) => noticeLine(caption, text)), ...turn]
            .join(' '), { kind: 'replayed' });
        toCurrentUnit();
        if (cursorRests) {
            restOnCursor();
        } else {
            hooks.drawLayer();
        }
    });

    hooks.on('notice', (caption, text) => {
        returnFocus = document.activeElement;
        // Chromium reads what the page's region holds again as the dialog closes and the page is
        // no longer inert; it has been heard.
        region.textContent = '';
        announce(noticeLine(caption, text));
    });
    hooks.on('logged', (caption, text) => announce(noticeLine(caption, text)));
    hooks.on('dialogClosed', () => {
        boxRegion.textContent = '';  // so that the next dialog's text is read, the same or not
        const back = returnFocus;
        returnFocus = null;
        // Exit's question, asked from the menu (hidden by now), gives the focus to the board.
        if (back && (fileItems.contains(back) || back === fileMenu)) {
            area.focus();
        } else if (back && back !== document.body && back.isConnected) {
            back.focus();
        }
    });
    // New battle has the focus: the square's panel and the layer let go of the cursor's square.
    hooks.on('end', line => {
        announce(line);
        if (cursorRests) {
            cursorRests = false;
            hooks.restOn(null);
        }
    });

    // A replay says its turn line with its first step, before the page is ready.
    window.vellumgard.ready.then(() => {
        toCurrentUnit();
        if (!saidReplayed) {
            announce(turnLine(hooks.battle()));
        }
    }, () => {});

    // --- Dialogs -------------------------------------------------------------------------------

    // The arrow keys go from button to button; a held Enter answers one dialog, not every one
    // that follows it.
    dialog.addEventListener('keydown', event => {
        const buttons = [...dialog.querySelectorAll('.buttons button')];
        const at = buttons.indexOf(document.activeElement);
        const step = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 }[event.key];
        if (event.key === 'Enter' && event.repeat) {
            event.preventDefault();
        } else if (step && at >= 0) {
            event.preventDefault();
            buttons[(at + step + buttons.length) % buttons.length].focus();
        } else if ((event.key === 'Home' || event.key === 'End') && buttons.length) {
            event.preventDefault();
            buttons.at(event.key === 'Home' ? 0 : -1).focus();
        }
    });
    // A press beside the dialog, or the second press of the double click that opened it, leaves
    // the focus on its button, where Enter answers it.
    dialog.addEventListener('mousedown', event => {
        if (!event.target.closest('button')) {
            event.preventDefault();
        }
    });

    // --- The File menu -------------------------------------------------------------------------

    const menuItems = () => [...fileItems.querySelectorAll('button')].filter(b => !b.disabled);

    function openMenuByKey() {
        if (fileMenu.disabled || hooks.running() || dialog.open) {
            return;
        }
        hooks.openMenu();
        menuItems()[0]?.focus();
    }

    // Alt+F opens it, as in the window, from wherever the focus is.
    document.addEventListener('keydown', event => {
        if (event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey &&
            event.code === 'KeyF') {
            event.preventDefault();
            openMenuByKey();
        }
    });
    fileMenu.addEventListener('keydown', event => {
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            event.preventDefault();
            openMenuByKey();
        }
    });
    // Enter or Space on File opens the menu with its first item focused.
    fileMenu.addEventListener('click', event => {
        if (event.detail === 0 && !fileItems.hidden) {
            menuItems()[0]?.focus();
        }
    });
    fileItems.addEventListener('keydown', event => {
        const items = menuItems();
        const at = items.indexOf(document.activeElement);
        const step = { ArrowUp: -1, ArrowDown: 1 }[event.key];
        if (step && items.length) {
            event.preventDefault();
            items[(at + step + items.length) % items.length].focus();
        } else if ((event.key === 'Home' || event.key === 'End') && items.length) {
            event.preventDefault();
            items.at(event.key === 'Home' ? 0 : -1).focus();
        } else if (event.key === 'Escape') {
            event.preventDefault();
            hooks.closeMenu();
        } else if (event.key === 'Tab') {
            // Onward from File: the board, or back to File itself.
            event.preventDefault();
            hooks.closeMenu();
            if (event.shiftKey) {
                fileMenu.focus();
            }
        } else if (event.key.toLowerCase() === 'x' && !event.altKey && !event.ctrlKey &&
                   !event.metaKey) {
            event.preventDefault();
            exitCommand.click();  // E&xit, as the window's menu has it
        }
    });
    // The menu closed with the focus in it: the board has it back.
    hooks.on('menuClosed', () => {
        if (fileItems.contains(document.activeElement) || document.activeElement === fileMenu) {
            area.focus();
        }
    });
})();
