// The page around the battle: loads the module, hands it presses and the Exit command, shows its
// pictures and dialogs, and exposes window.vellumgard for tests and automation. keyboard.js and
// record.js, loaded after it, build on the hooks of window.vellumgardHooks (below).
'use strict';

(() => {
    const squares = 12;       // columns and rows of the play area
    const longPressMs = 500;  // a touch held this long is a right press
    const tapSlop = 12;       // CSS pixels a finger may wander and still tap
    const defaultPacingMs = 250;  // the computer's turns, one unit after another

    const canvas = document.getElementById('board');
    // The board's side in its own pixels: index.html sizes the canvas as the module's picture, so
    // that the page is laid out before the module has loaded.
    const boardPixels = canvas.width;
    const context = canvas.getContext('2d');
    const board = canvas.parentElement;
    const battleOver = document.getElementById('battle-over');
    const newBattle = document.getElementById('new-battle');
    const problem = document.getElementById('problem');
    const menubar = document.querySelector('.menubar');
    const fileMenu = document.getElementById('file-menu');
    const fileItems = document.getElementById('file-items');
    const exitCommand = document.getElementById('exit-command');
    const dialog = document.getElementById('notice');
    const dialogCaption = dialog.querySelector('.caption');
    const dialogText = dialog.querySelector('.text');
    const dialogButtons = dialog.querySelector('.buttons');
    const play = document.getElementById('play');
    const layer = document.getElementById('layer');
    const layerContext = layer.getContext('2d');
    const battleOverLine = document.getElementById('battle-over-line');

    let module = null;
    let running = false;  // a command is under way, perhaps waiting on a dialog
    let ended = false;
    let picture = null;   // ImageData over the module's picture, which never moves
    let pacingMs = defaultPacingMs;
    let skipping = false;  // the player has skipped the rest of this command's pacing
    let wake = null;       // ends the pause under way

    let settleReady;
    const ready = new Promise((resolve, reject) => { settleReady = { resolve, reject }; });
    ready.catch(() => {});  // a failure is shown on the page; nobody need be listening

    window.vellumgard = Object.freeze({
        ready,
        // The battle's state dump, as vellumgard-sim prints it for `state`. The export is called
        // directly, not through ccall: ccall, called while another command waits on a dialog,
        // takes that command's pending Asyncify operation for its own and leaves it hanging.
        state() {
            if (!module) {
                throw new Error('the battle has not started yet: wait for vellumgard.ready');
            }
            return module.UTF8ToString(module._vg_state());
        },
        // What a left press on square (column, row) would do, before the computer's turns:
        // { notices: [[caption, text], ...], units: [{ id, hp, x, y }, ...], ... } (the README
        // lists every member), or null while a command runs or once the battle is over.
        forecast(column, row) {
            return readJson('vg_forecast', column, row);
        },
        // What a left press on square (column, row) would do, the computer's turns after it
        // included: { notices, units, turns: [{ id, walk, target }, ...], won, lost, next } (the
        // README lists every member), or null where forecast() is null. It changes nothing.
        reply(column, row) {
            return readJson('vg_reply', column, row);
        },
        // The squares the computer-side unit on (column, row) could strike in its next turn, as
        // [[x, y], ...]; [] where none stands.
        reach(column, row) {
            return readJson('vg_reach', column, row);
        },
        // Every notice of the battle so far, in order, as [[caption, text], ...].
        notices() {
            return battleLog.map(({ caption, text }) => [caption, text]);
        },
        // Milliseconds per computer-side unit; 0 plays the computer's turns at once.
        setPacing(ms) {
            if (!Number.isFinite(ms) || ms < 0) {
                throw new RangeError('setPacing takes a number of milliseconds, 0 or more');
            }
            pacingMs = ms;
        },
        // Where the notices of the computer's turns go: 'boxes' (dialogs) or 'log' (the log
        // alone); remembered, as the page's own setting is.
        setComputerTurns(where) {
            if (where !== 'boxes' && where !== 'log') {
                throw new RangeError("setComputerTurns takes 'boxes' or 'log'");
            }
            setSetting('computerTurns', where);
        },
        // The keyboard cursor's square, { x, y } (keyboard.js keeps it).
        cursor() {
            return provided.cursor?.() ?? null;
        },
        // The battle's record, Take back and the replay of a link (record.js answers them; the
        // README says what each does).
        record: () => provided.record(),
        takeBack: () => provided.takeBack(),
        replayTo: n => provided.replayTo(n),
    });

    // --- For the page's other scripts ----------------------------------------------------------
    //
    // keyboard.js and record.js build on these: keyboard.js starts commands through the same
    // one-at-a-time path as the mouse and reads what the page last read from the battle; record.js
    // shows the battle played again from its record. They are told when the module is there,
    // before the first picture ('start', with the module), when the layer and the panels first
    // show ('panels'), when a command starts and ends, a notice is shown (in a dialog or in the log
    // alone), a dialog closes, the menu closes, the layer is drawn, the battle is shown played
    // again from its record ('replayed', with the sentence that says what the page now shows) and
    // the battle ends. None of this is for tests or automation.
    const listeners = {
        start: [], panels: [], commandStart: [], commandDone: [], notice: [], logged: [],
        dialogClosed: [], menuClosed: [], layer: [], replayed: [], end: [],
    };
    const tell = (name, ...args) => listeners[name].forEach(listener => listener(...args));
    const provided = {};  // members of window.vellumgard that another script answers
    window.vellumgardHooks = Object.freeze({
        on(name, listener) {
            listeners[name].push(listener);
        },
        provide(name, answer) {
            provided[name] = answer;
        },
        // A press on square (column, row), as the mouse's at its middle.
        pressSquare(kind, column, row) {
            const side = boardPixels / squares;
            const middle = square => square * side + side / 2;
            if (running) {
                skipPacing();
            } else {
                run(kind === 'right' ? 'vg_right_press' : 'vg_left_press',
                    [middle(column), middle(row)]);
            }
        },
        battle: () => battle,
        ground: () => ground,
        forecast: (column, row) => readJson('vg_forecast', column, row),
        running: () => running,
        ended: () => ended,
        restOn: square => restOn(square),
        drawLayer: () => drawLayer(),
        openMenu: () => openMenu(),
        closeMenu: () => closeMenu(),
        // Whether a command may start now: the battle begun and not over, none under way (and so
        // no dialog open).
        idle: () => Boolean(module) && !running && !ended && problem.hidden,
        showLog,
        showBattle,
    });

    function showProblem(sentence) {
        ended = true;
        menubar.hidden = true;
        play.hidden = true;
        dialog.close();
        problem.textContent = sentence;
        problem.hidden = false;
        settleReady.reject(new Error(sentence));
    }

    function describe(reason) {
        const text = reason instanceof Error ? reason.message : String(reason);
        if (reason instanceof TypeError && /fetch|network|load failed/i.test(text)) {
            return 'the file vellumgard.wasm did not arrive';  // the browser's words for it vary
        }
        return text.replace(/^(?:RuntimeError: )?Aborted\((.*)\)\.?$/s, '$1').replace(/\.$/, '');
    }

    // --- What the module calls -----------------------------------------------------------------

    const pageSide = {
        putPicture(heap, pointer, width, height) {
            if (!picture || picture.data.byteOffset !== pointer) {
                picture = new ImageData(
                    new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
            }
            context.putImageData(picture, 0, 0);
            // The layer and the panels follow where the browser can next show them: at a dialog,
            // a pause or the end of the command (refresh), so one picture is drawn once.
        },

        // Every notice of the battle goes to the log. True when it is to be shown there alone:
        // a notice of the computer's turns, where the player has asked for that.
        logNotice(caption, text, computer) {
            addToLog(caption, text, Boolean(computer));
            const alone = Boolean(computer) && settings.computerTurns === 'log';
            if (alone) {
                tell('logged', caption, text);
            }
            return alone;
        },

        paces() {
            return pacingMs > 0 && !skipping;
        },

        // Before computer-side unit `unitId` plays its turn: the battle as it stands is on the
        // canvas; the unit is marked on the layer for the page's pause, which a press or a key
        // cuts short, together with every pause left in this command.
        pause(unitId) {
            acting = unitId;
            refresh();
            return new Promise(resolve => {
                const timer = setTimeout(() => wake(), pacingMs);
                wake = () => {
                    clearTimeout(timer);
                    wake = null;
                    acting = 0;
                    resolve();
                };
            });
        },

        // Resolves with 1 for Yes, 0 for No or OK.
        showNotice(caption, text, yesNo) {
            closeMenu();
            refresh();
            dialogCaption.textContent = caption;
            dialogText.textContent = text;
            const answers = yesNo ? [['Yes', '1'], ['No', '0']] : [['OK', '0']];
            dialogButtons.replaceChildren(...answers.map(([label, value]) => {
                const button = document.createElement('button');
                button.type = 'submit';
                button.value = value;
                button.textContent = label;
                return button;
            }));
            return new Promise(resolve => {
                const onClose = () => {
                    // Escape closes a dialog without an answer: an OK box takes it as OK, a Yes/No
                    // box has no such way out, as in the window.
                    if (dialog.returnValue === '' && yesNo && problem.hidden) {
                        open();
                        return;
                    }
                    dialog.removeEventListener('close', onClose);
                    tell('dialogClosed');
                    resolve(Number(dialog.returnValue || '0'));
                };
                const open = () => {
                    dialog.returnValue = '';
                    dialog.showModal();
                    dialogButtons.firstElementChild.focus();  // so Enter presses it
                };
                dialog.addEventListener('close', onClose);
                tell('notice', caption, text);
                open();
            });
        },

        cannotDraw(problem) {
            showProblem('Vellumgard cannot show its board: ' + problem + '.');
        },

        endBattle() {
            ended = true;
            closeMenu();
            fileMenu.disabled = true;
            board.classList.add('ended');
            const { players, enemies } = readJson('vg_battle');
            battleOverLine.textContent =
                enemies === 0 ? 'You won: all eight computer-side units are defeated.' :
                players === 0 ? 'You lost: all five of your units have fallen.' :
                'The battle is over.';
            battleOver.hidden = false;
            newBattle.focus();
            refresh();
            tell('end', battleOverLine.textContent);
        },
    };

    // A Yes/No box has no Escape. Chrome closes a dialog on a second Escape even when its cancel
    // event is refused, so the key itself is refused too.
    const refuseEscape = event => {
        if (dialogButtons.childElementCount > 1) {
            event.preventDefault();
        }
    };
    dialog.addEventListener('cancel', refuseEscape);
    dialog.addEventListener('keydown', event => {
        if (event.key === 'Escape') {
            refuseEscape(event);
        }
    });

    // --- Commands ------------------------------------------------------------------------------

    // Starts `entry` unless a command is under way or the battle is over: one command at a time,
    // as the window takes no press and no menu command while its message box is open.
    function run(entry, args) {
        if (!module || running || ended) {
            return;
        }
        running = true;
        skipping = false;
        if (entry === 'vg_left_press') {
            commandStart = battle;  // the last refresh: nothing changes between commands
        }
        canvas.setAttribute('aria-busy', 'true');
        tell('commandStart', entry);
        let done;
        try {
            done = module.ccall(entry, null, args.map(() => 'number'), args, { async: true });
        } catch (error) {
            done = Promise.reject(error);
        }
        Promise.resolve(done).then(() => {
            running = false;
            refresh();
            canvas.removeAttribute('aria-busy');
            tell('commandDone', entry);
        }, error => showProblem('Vellumgard stopped with an error: ' + describe(error)));
    }

    // The board pixel under a point of the viewport, or null where the board is not shown. The
    // board's place on the page is fitBoard's to change, which keeps it: asking the browser for it
    // at every press or pointer move would lay out the panels again first.
    function boardPixelAt(clientX, clientY) {
        const { left, top, side } = boardPlace;
        if (side <= 0) {
            return null;
        }
        const toPixel = offset =>
            Math.min(boardPixels - 1, Math.max(0, Math.floor(offset * boardPixels / side)));
        return [toPixel(clientX + scrolled.x - left), toPixel(clientY + scrolled.y - top)];
    }
    let boardPlace = { left: 0, top: 0, side: 0 };  // the canvas on the page, in CSS pixels
    // How far the page is scrolled, kept as it scrolls: asking for it lays the page out as well.
    const scrolled = { x: 0, y: 0 };
    window.addEventListener('scroll', () => {
        scrolled.x = window.scrollX;
        scrolled.y = window.scrollY;
    }, { passive: true });
    let fittedWidth = 0;  // the page's width when fitBoard last ran

    // A press at a point of the viewport, as a press on the board pixel under it. While the
    // computer's turns are being paced, a press only plays the rest of them at once.
    function press(entry, clientX, clientY) {
        if (running) {
            skipPacing();
            return;
        }
        const pixel = boardPixelAt(clientX, clientY);
        if (pixel) {
            run(entry, pixel);
        }
    }

    function skipPacing() {
        if (running) {
            skipping = true;
            wake?.();
        }
    }
    document.addEventListener('keydown', event => {
        if (wake && !['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) {
            skipPacing();
        }
    });

    canvas.addEventListener('mousedown', event => {
        if (event.button !== 0 && event.button !== 2) {
            return;
        }
        event.preventDefault();
        // The window gets the second press of a double click as a double-click message, which
        // nothing handles; a third starts a new pair.
        if (event.detail >= 2 && event.detail % 2 === 0) {
            return;
        }
        press(event.button === 0 ? 'vg_left_press' : 'vg_right_press', event.clientX, event.clientY);
    });
    canvas.addEventListener('contextmenu', event => event.preventDefault());

    // Touch: a tap is a left press where the finger went down, a long press a right press.
    let touch = null;
    function dropTouch() {
        if (touch) {
            clearTimeout(touch.timer);
            touch = null;
        }
    }
    canvas.addEventListener('pointerdown', event => {
        if (event.pointerType !== 'touch') {
            return;
        }
        event.preventDefault();  // no mouse events made up from the touch
        if (touch) {
            return;  // a second finger
        }
        const at = { id: event.pointerId, x: event.clientX, y: event.clientY };
        pointAt(event.clientX, event.clientY);
        at.timer = setTimeout(() => {
            touch = null;
            press('vg_right_press', at.x, at.y);
        }, longPressMs);
        touch = at;
    });
    canvas.addEventListener('pointermove', event => {
        if (touch && event.pointerId === touch.id &&
            Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > tapSlop) {
            dropTouch();
        }
    });
    canvas.addEventListener('pointerup', event => {
        if (touch && event.pointerId === touch.id) {
            const { x, y } = touch;
            dropTouch();
            press('vg_left_press', x, y);
        }
    });
    canvas.addEventListener('pointercancel', event => {
        if (touch && event.pointerId === touch.id) {
            dropTouch();
        }
    });

    // --- The menu bar --------------------------------------------------------------------------

    function openMenu() {
        fileItems.hidden = false;
        fileMenu.setAttribute('aria-expanded', 'true');
    }
    function closeMenu() {
        const wasOpen = !fileItems.hidden;
        fileItems.hidden = true;
        fileMenu.setAttribute('aria-expanded', 'false');
        if (wasOpen) {
            tell('menuClosed');
        }
    }
    fileMenu.addEventListener('click', () => {
        if (fileItems.hidden) {
            openMenu();
        } else {
            closeMenu();
        }
    });
    document.addEventListener('pointerdown', event => {
        if (!event.target.closest || !event.target.closest('.menu')) {
            closeMenu();
        }
    });
    exitCommand.addEventListener('click', () => {
        closeMenu();
        run('vg_exit_command', []);
    });

    newBattle.addEventListener('click', () => location.reload());

    // --- What the page shows beside the board -------------------------------------------------
    //
    // All of it is read from the module (vg_battle, vg_board, vg_forecast, vg_reach), which answers
    // from the rules' own state and commands: the page keeps no account of the rules of its own.
    // The layer is a canvas over the board that takes no presses; the board's canvas keeps exactly
    // the pictures the battle puts on it.

    const showReachBox = document.getElementById('show-reach');
    const computerTurnsRadios = [...document.querySelectorAll('input[name="computer-turns"]')];
    const currentHeading = document.getElementById('current-heading');
    const currentFigures = document.getElementById('current-figures');
    const status = document.getElementById('status');
    const turnOrder = document.getElementById('turn-order');
    const squareHint = document.getElementById('square-hint');
    const squareInfo = document.getElementById('square-info');
    const squareGround = document.getElementById('square-ground');
    const squareUnit = document.getElementById('square-unit');
    const squareUnitName = document.getElementById('square-unit-name');
    const squareFigures = document.getElementById('square-figures');
    const forecastBox = document.getElementById('forecast');
    const forecastLines = document.getElementById('forecast-lines');
    const logList = document.getElementById('log');
    const panels = document.getElementById('panels');

    let ground = null;        // vg_board: the play area's ground, which never changes
    let battle = null;        // vg_battle as of the last refresh
    let commandStart = null;  // vg_battle as the last left press began
    let hovered = null;       // [column, row] the pointer (or a finger) rests on
    let forecast = null;      // vg_forecast for `hovered` as of the last refresh
    let acting = 0;           // the computer-side unit the pause under way is about to play
    let layerRatio = 1;       // the layer's device pixels per CSS pixel, as fitBoard made it
    const battleLog = [];     // every notice so far: { caption, text, computer }

    // An answer of the module that waits on nothing, read as JSON; called directly, as state().
    function readJson(entry, ...args) {
        if (!module) {
            throw new Error('the battle has not started yet: wait for vellumgard.ready');
        }
        return JSON.parse(module.UTF8ToString(module['_' + entry](...args)));
    }

    const unitById = id => battle.units[id - 1];
    const unitOn = (column, row) =>
        battle.units.find(u => u.alive && u.x === column && u.y === row) ?? null;
    const sideName = unit => unit.player ? 'yours' : 'computer';

    // --- Settings, remembered where the browser lets the page store them -----------------------

    const settingKeys = {
        showReach: 'vellumgard.showReach', computerTurns: 'vellumgard.computerTurns',
    };
    const settings = { showReach: false, computerTurns: 'boxes' };
    // Read once the first picture is on the canvas: a first look at the storage takes a few
    // milliseconds, which the picture need not wait for.
    function loadSettings() {
        try {
            settings.showReach = localStorage.getItem(settingKeys.showReach) === 'true';
            settings.computerTurns =
                localStorage.getItem(settingKeys.computerTurns) === 'log' ? 'log' : 'boxes';
        } catch {
            // Storage refused (a private window, a setting): the page keeps the defaults.
        }
        showSettings();
    }
    function setSetting(name, value) {
        settings[name] = value;
        try {
            localStorage.setItem(settingKeys[name], String(value));
        } catch {
            // Kept for this visit only.
        }
        showSettings();
        refresh();
    }
    function showSettings() {
        showReachBox.checked = settings.showReach;
        for (const radio of computerTurnsRadios) {
            radio.checked = radio.value === settings.computerTurns;
        }
    }
    showReachBox.addEventListener('change', () => setSetting('showReach', showReachBox.checked));
    for (const radio of computerTurnsRadios) {
        radio.addEventListener('change', () => setSetting('computerTurns', radio.value));
    }

    // --- The battle log ----------------------------------------------------------------------

    function addToLog(caption, text, computer) {
        battleLog.push({ caption, text, computer });
        const item = document.createElement('li');
        if (computer) {
            item.className = 'computer';
        }
        const head = document.createElement('span');
        head.className = 'caption';
        head.textContent = caption;
        item.append(head, ' ', text);
        logList.append(item);
        if (!pinQueued) {
            pinQueued = true;
            requestAnimationFrame(() => {
                pinQueued = false;
                pinLog();
            });
        }
    }
    let pinQueued = false;  // the log is scrolled to its end once per frame, not once per notice

    // The newest entry stays in view, unless the player has scrolled back to read older ones.
    let logPinned = true;
    const pinLog = () => {
        if (logPinned) {
            logList.scrollTop = logList.scrollHeight;
        }
    };
    logList.addEventListener('scroll', () => {
        logPinned = logList.scrollTop + logList.clientHeight >= logList.scrollHeight - 4;
    });
    new ResizeObserver(pinLog).observe(logList);

    // --- Bringing everything up to date ------------------------------------------------------

    // Before every dialog and pause, after every command, and when a setting changes: wherever
    // the browser next shows what the battle has drawn.
    function refresh() {
        if (!module || !problem.hidden) {
            return;
        }
        battle = readJson('vg_battle');
        ground ??= readJson('vg_board');
        forecast = hovered ? readJson('vg_forecast', ...hovered) : null;
        drawLayer();
        showCurrent();
        showOrder();
        showSquare();
    }

    // The pointer (or a finger) now rests on the square under this point of the viewport, or on
    // none (null).
    function pointAt(clientX, clientY) {
        const pixel = clientX === null ? null : boardPixelAt(clientX, clientY);
        const squarePixels = boardPixels / squares;
        restOn(pixel && pixel.map(v => Math.floor(v / squarePixels)));
    }

    // The square [column, row] that the square's panel, the forecast and the layer's outline are
    // about, or null: wherever the pointer, a finger or anything else that points rests.
    function restOn(square) {
        if (String(square) === String(hovered)) {
            return;
        }
        hovered = square;
        if (battle) {
            forecast = hovered ? readJson('vg_forecast', ...hovered) : null;
            drawLayer();
            showSquare();
        }
    }
    canvas.addEventListener('pointermove', event => {
        if (event.pointerType !== 'touch' || !touch) {
            pointAt(event.clientX, event.clientY);
        }
    });
    canvas.addEventListener('pointerleave', event => {
        if (event.pointerType !== 'touch') {
            pointAt(null, null);
        }
    });

    // --- The layer over the board ------------------------------------------------------------

    const colours = {
        reach: 'rgba(235, 45, 30, 0.2)', reachEdge: 'rgba(255, 80, 60, 0.95)',
        hover: '#ffffff', refused: 'rgba(255, 255, 255, 0.75)', attack: '#ff4b3a',
        give: '#6fe07a', acting: '#ffd23f', trail: 'rgba(255, 210, 63, 0.9)',
        playerLabel: 'rgba(18, 42, 96, 0.88)', computerLabel: 'rgba(112, 14, 14, 0.9)',
        changed: '#ffd23f',
    };

    // The squares of the enemy reach to mark: a computer-side unit's own under the pointer, else
    // every computer-side unit's where the player shows them.
    function reachShown() {
        if (battle.ended) {
            return [];
        }
        const under = hovered && unitOn(...hovered);
        if (under && !under.player) {
            return readJson('vg_reach', ...hovered);
        }
        if (!settings.showReach) {
            return [];
        }
        return battle.units.filter(u => u.alive && !u.player)
            .flatMap(u => readJson('vg_reach', u.x, u.y));
    }

    // The layer's squares in its own device pixels, edges rounded so that neighbours meet.
    function layerGeometry() {
        const side = layer.width;
        const edge = n => Math.round(n * side / squares);
        return {
            side,
            line: Math.max(2, Math.round(side / 360)),  // the width of every line drawn
            box(column, row) {
                const left = edge(column);
                const top = edge(row);
                return { left, top, width: edge(column + 1) - left, height: edge(row + 1) - top };
            },
            centre: (column, row) => [(edge(column) + edge(column + 1)) / 2,
                                      (edge(row) + edge(row + 1)) / 2],
        };
    }

    function drawLayer() {
        layerContext.clearRect(0, 0, layer.width, layer.height);
        if (!battle) {
            return;
        }
        const g = layerGeometry();
        drawReach(g);
        drawTrails(g);
        drawPointed(g);
        tell('layer', layerContext, g);
        drawActor(g);
        drawLabels(g);
    }

    // The enemy reach: tinted squares inside the outline of the whole area.
    function drawReach(g) {
        const c = layerContext;
        const reach = new Set(reachShown().map(([x, y]) => x * squares + y));
        const inReach = (x, y) => x >= 0 && x < squares && y >= 0 && y < squares &&
            reach.has(x * squares + y);
        c.fillStyle = colours.reach;
        c.strokeStyle = colours.reachEdge;
        c.lineWidth = g.line;
        c.beginPath();
        const half = g.line / 2;
        for (const key of reach) {
            const [x, y] = [Math.floor(key / squares), key % squares];
            const { left, top, width, height } = g.box(x, y);
            c.fillRect(left, top, width, height);
            const [right, bottom] = [left + width, top + height];
            const sides = [
                [0, -1, left, top + half, right, top + half],
                [0, 1, left, bottom - half, right, bottom - half],
                [-1, 0, left + half, top, left + half, bottom],
                [1, 0, right - half, top, right - half, bottom],
            ];
            for (const [dx, dy, x0, y0, x1, y1] of sides) {
                if (!inReach(x + dx, y + dy)) {
                    c.moveTo(x0, y0);
                    c.lineTo(x1, y1);
                }
            }
        }
        c.stroke();
    }

    // Where the computer's units walked in the last press: a dotted trail from where each stood.
    function drawTrails(g) {
        if (!commandStart) {
            return;
        }
        const c = layerContext;
        c.strokeStyle = colours.trail;
        c.fillStyle = colours.trail;
        c.lineWidth = g.line;
        c.setLineDash([g.line * 2, g.line * 2]);
        for (const was of commandStart.units) {
            const now = unitById(was.id);
            if (was.player || !was.alive || !now.alive || (was.x === now.x && was.y === now.y)) {
                continue;
            }
            const [x0, y0] = g.centre(was.x, was.y);
            const [x1, y1] = g.centre(now.x, now.y);
            c.beginPath();
            c.moveTo(x0, y0);
            c.lineTo(x1, y1);
            c.stroke();
            c.beginPath();
            c.arc(x0, y0, g.line * 2, 0, 2 * Math.PI);
            c.fill();
        }
        c.setLineDash([]);
    }

    // The square under the pointer, outlined in the colour of what a press there would do, and
    // the square a push would send the enemy to, dashed.
    function drawPointed(g) {
        if (!hovered) {
            return;
        }
        const c = layerContext;
        const kind = forecast?.press;
        const refused = ['notInRange', 'cannotMove', 'enemyOutOfReach'].includes(kind);
        c.strokeStyle = kind === 'attack' ? colours.attack : kind === 'give' ? colours.give :
            refused ? colours.refused : colours.hover;
        c.lineWidth = g.line * 1.5;
        const inset = c.lineWidth / 2;
        const outline = ({ left, top, width, height }) =>
            c.strokeRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
        c.setLineDash(refused ? [g.line * 3, g.line * 2] : []);
        outline(g.box(...hovered));
        c.setLineDash([g.line * 3, g.line * 2]);
        for (const { before, after } of forecast?.changes ?? []) {
            const moved = before.x !== after.x || before.y !== after.y;
            if (moved && after.x < squares && after.y < squares) {
                outline(g.box(after.x, after.y));
            }
        }
        c.setLineDash([]);
    }

    // The computer-side unit about to act, or acting: yellow corners round its square.
    function drawActor(g) {
        const current = unitById(battle.current);
        const actor = acting ? unitById(acting) : running && !current.player ? current : null;
        if (!actor?.alive) {
            return;
        }
        const c = layerContext;
        const { left, top, width, height } = g.box(actor.x, actor.y);
        const arm = Math.round(width * 0.3);
        const thick = g.line * 2;
        c.fillStyle = colours.acting;
        const corners = [[left, top, 1, 1], [left + width, top, -1, 1],
                         [left, top + height, 1, -1], [left + width, top + height, -1, -1]];
        for (const [x, y, dx, dy] of corners) {
            c.fillRect(Math.min(x, x + dx * arm), Math.min(y, y + dy * thick), arm, thick);
            c.fillRect(Math.min(x, x + dx * thick), Math.min(y, y + dy * arm), thick, arm);
        }
    }

    // Each living unit's hit points, and a computer-side unit's number, small and legible at every
    // size. Where the forecast changes a unit's hit points, its label shows the outcome.
    function drawLabels(g) {
        const font = Math.round(Math.max(8.5 * layerRatio, g.side / squares * 0.2));
        const tagFont = Math.round(font * 0.85);
        const hpAfter = new Map((forecast?.units ?? []).map(u => [u.id, u.hp]));
        for (const u of battle.units) {
            if (!u.alive) {
                continue;
            }
            const b = g.box(u.x, u.y);
            const fill = u.player ? colours.playerLabel : colours.computerLabel;
            const after = hpAfter.get(u.id);
            const changes = after !== undefined && after !== u.hp;
            const hp = label(changes ? `${u.hp}\u2192${after}` : String(u.hp), font, fill,
                             changes ? colours.changed : '#fff');
            layerContext.drawImage(hp, Math.round(b.left + (b.width - hp.width) / 2),
                                   b.top + b.height - hp.height - 1);
            const number = !u.player && /#(\d+)$/.exec(u.name);
            if (number) {
                layerContext.drawImage(label('#' + number[1], tagFont, fill, '#fff'),
                                       b.left + 1, b.top + 1);
            }
        }
    }

    // A label's picture, drawn once and kept: setting a font and drawing text cost far more than
    // copying the few pixels they make. The hit points a battle shows are few enough to keep all.
    function label(text, size, fill, ink) {
        const key = `${size} ${fill} ${ink} ${text}`;
        let picture = labels.get(key);
        if (!picture) {
            picture = document.createElement('canvas');
            const c = picture.getContext('2d');
            const font = `bold ${size}px "DejaVu Sans", "Segoe UI", Tahoma, sans-serif`;
            c.font = font;
            picture.width = Math.ceil(c.measureText(text).width) + 2 * Math.round(size * 0.25);
            picture.height = Math.round(size * 1.2);
            c.fillStyle = fill;
            c.fillRect(0, 0, picture.width, picture.height);
            c.font = font;  // sizing the canvas set its context back to the defaults
            c.textAlign = 'center';
            c.textBaseline = 'middle';
            c.fillStyle = ink;
            c.fillText(text, picture.width / 2, picture.height / 2 + 0.5);
            labels.set(key, picture);
        }
        return picture;
    }
    const labels = new Map();  // label pictures by size, colours and text

    // --- The panels --------------------------------------------------------------------------

    // A unit's figures as the information box has them, Movement as moves in whole squares.
    // The figures are made once for each list and then only rewritten: the panels change with
    // every press, and making elements costs more than setting their text.
    function fillFigures(list, unit) {
        const figures = [
            ['hp', 'HP', unit.hp], ['attack', 'Attack', unit.attack],
            ['defense', 'Defense', unit.defense], ['moves', 'Moves', unit.moves],
            ['charge', 'Charge', unit.charge],
            ['skill', 'Skill', unit.skill + (unit.gives ? ', gives health' : '')],
        ];
        if (list.childElementCount !== figures.length) {
            list.replaceChildren(...figures.map(([key, label]) => {
                const item = document.createElement('div');
                item.className = key === 'skill' ? 'figure wide' : 'figure';
                const term = document.createElement('dt');
                term.textContent = label;
                const detail = document.createElement('dd');
                detail.dataset.figure = key;
                item.append(term, detail);
                return item;
            }));
        }
        figures.forEach(([, , value], i) => {
            const detail = list.children[i].lastElementChild;
            if (detail.textContent !== String(value)) {
                detail.textContent = value;
            }
        });
    }

    function showCurrent() {
        const unit = unitById(battle.current);
        if (battle.ended) {
            currentHeading.textContent =
                battleOver.hidden ? 'The battle is over' : battleOverLine.textContent;
        } else if (unit.player) {
            currentHeading.textContent = `${unit.name}'s turn`;
        } else {
            currentHeading.textContent = `The computer's turn: ${unit.name}`;
        }
        if (battle.ended) {
            delete currentHeading.dataset.side;
        } else {
            currentHeading.dataset.side = sideName(unit);
        }
        currentFigures.hidden = battle.ended;
        fillFigures(currentFigures, unit);
        currentFigures.dataset.unit = unit.id;
        const next = acting && unitById(acting);
        status.hidden = !next;
        if (next) {
            status.textContent = `${next.name} acts next. Press the board or any key to play the ` +
                'computer\'s turns at once.';
        }
    }

    // One entry for each place in the queue, made once; as the queue turns, the entries are
    // rewritten in place, which costs less than moving them.
    function showOrder() {
        const queue = String(battle.queue);
        if (queue === shownQueue) {
            return;
        }
        shownQueue = queue;
        while (turnOrder.childElementCount < battle.queue.length) {
            const item = document.createElement('li');
            const mark = document.createElement('span');
            mark.className = 'mark';
            mark.setAttribute('aria-hidden', 'true');
            const side = document.createElement('span');
            side.className = 'side';
            item.append(mark, '', side);
            turnOrder.append(item);
        }
        while (turnOrder.childElementCount > battle.queue.length) {
            turnOrder.lastElementChild.remove();
        }
        battle.queue.forEach((id, place) => {
            const unit = unitById(id);
            const item = turnOrder.children[place];
            item.className = (unit.player ? 'player' : 'computer') + (place === 0 ? ' now' : '');
            item.firstChild.textContent = unit.player ? '\u25b2' : '\u25bc';
            item.childNodes[1].textContent = unit.name;
            item.lastChild.textContent = unit.player ? ' (yours)' : ' (computer)';
        });
    }
    let shownQueue = '';

    function showSquare() {
        squareHint.hidden = Boolean(hovered);
        squareInfo.hidden = !hovered;
        if (!hovered) {
            return;
        }
        const [column, row] = hovered;
        const code = ground.terrain[column * squares + row];
        const kind = ground.kinds[code];
        const passable = ground.passable[column * squares + row];
        const effect = !passable ? 'No unit may stand here.' :
            (kind.factor !== 1 ? `Damage \u00d7${kind.factor} for a blow struck into it or out ` +
                'of it' : 'Damage unchanged') + '; a unit may stand here.';
        squareGround.textContent = `Column ${column}, row ${row}: ${kind.name}. ${effect}`;
        const unit = unitOn(column, row);
        squareUnit.hidden = !unit;
        if (unit) {
            squareUnitName.textContent = `${unit.name} (${sideName(unit)})`;
            squareUnitName.dataset.side = sideName(unit);
            fillFigures(squareFigures, unit);
            squareFigures.dataset.unit = unit.id;
        }
        forecastBox.hidden = !forecast;
        if (forecast) {
            const lines = describeForecast(forecast);
            forecastLines.replaceChildren(...lines.map(([text, kind, caption]) => {
                const item = document.createElement('li');
                if (caption) {
                    const head = document.createElement('span');
                    head.className = 'caption';
                    head.textContent = caption;
                    item.append(head, ' ');
                }
                item.append(text);
                if (kind) {
                    item.className = kind;
                }
                return item;
            }));
        }
    }

    // The forecast in words: what the press is, the notices it would show, every unit's figures
    // before and after, and whose turn follows. [text, class, caption] for each line.
    function describeForecast(f) {
        const me = unitById(battle.current);
        const lines = [];
        const refused = ['notInRange', 'cannotMove', 'enemyOutOfReach'].includes(f.press);
        const kept = f.next === battle.current;
        if (refused) {
            const [caption, text] = f.notices[0];
            lines.push([`Refused with \u201c${text}\u201d (${caption}); ${me.name} keeps the turn.`,
                        'refused']);
            return lines;
        }
        const summary = {
            wait: `${me.name} waits.`,
            move: `${me.name} moves here.`,
            moveEngaged: `${me.name} moves here, next to an enemy, and keeps the turn, but can ` +
                'then only attack, give or wait.',
            give: `${me.name} gives health.`,
            pass: `${me.name} cannot give health: nothing happens.`,
            attack: `${me.name} attacks.`,
        }[f.press];
        lines.push([summary, null]);
        for (const [caption, text] of f.notices) {
            lines.push([text, 'notice', caption]);
        }
        for (const { id, before, after } of f.changes) {
            const parts = [];
            const was = (label, key) => {
                if (before[key] !== after[key]) {
                    parts.push(`${label} ${before[key]} \u2192 ${after[key]}`);
                }
            };
            was('HP', 'hp');
            if (after.hp <= 0 && before.hp > 0) {
                parts.push('falls');
            }
            if ((before.x !== after.x || before.y !== after.y) && f.press === 'attack') {
                parts.push(`pushed to column ${after.x}, row ${after.y}`);
            }
            was('Attack', 'attack');
            was('Defense', 'defense');
            if (before.movement !== after.movement) {
                parts.push(`Movement ${before.movement} \u2192 ${after.movement} (moves ` +
                           `${before.moves} \u2192 ${after.moves})`);
            }
            was('Charge', 'charge');
            if (parts.length) {
                lines.push([`${unitById(id).name}: ${parts.join(', ')}`, 'change']);
            }
        }
        if (f.won) {
            lines.push(['You win the battle.', 'end']);
        } else if (!kept) {
            const next = unitById(f.next);
            lines.push([`Ends ${me.name}'s turn; ${next.player ? `${next.name}'s turn next` :
                'the computer\'s turns follow'}.`, 'end']);
        }
        return lines;
    }

    // --- Size on screen ------------------------------------------------------------------------

    const gap = 8;             // CSS pixels around the board and the panels
    const panelMin = 240;      // the panels' least width beside the board
    const panelMax = 440;      // and their greatest
    const panelBelowMin = 220; // and their least height below it, in view without scrolling

    // The board's side in device pixels for a square space of `space` CSS pixels. On a large
    // screen the largest whole number of device pixels per board pixel that fits; where that
    // would leave the board smaller than the space (up to 720 CSS pixels), as on a phone, the
    // space filled instead.
    function boardSide(space, ratio) {
        const whole = Math.floor(space * ratio / boardPixels);
        if (whole >= 1 && whole * boardPixels / ratio >= Math.min(space, boardPixels)) {
            return whole * boardPixels;
        }
        return Math.max(squares, Math.floor(Math.min(space, boardPixels) * ratio));
    }

    // Beside the board where that gives it at least the size it would have with the panels below,
    // else below it; then the board's corner on a whole device pixel (placeBoard).
    function fitBoard() {
        const ratio = window.devicePixelRatio || 1;
        const width = document.documentElement.clientWidth;
        fittedWidth = width;
        const height = window.innerHeight - menubar.offsetHeight;
        const beside = boardSide(Math.min(width - panelMin - 3 * gap, height), ratio);
        const below = boardSide(Math.min(width, height - panelBelowMin), ratio);
        const device = Math.max(beside, below);
        const side = device / ratio + 'px';
        document.body.classList.toggle('beside', beside >= below);
        document.body.classList.toggle('below', beside < below);
        play.style.setProperty('--board-side', side);
        // A width of their own, so that nothing the panels show moves the board under the pointer.
        const panelWidth = Math.min(panelMax, Math.max(panelMin, width - device / ratio - 3 * gap));
        play.style.setProperty('--panel-width', Math.floor(panelWidth) + 'px');
        for (const surface of [canvas, layer]) {
            surface.style.width = side;
            surface.style.height = side;
        }
        if (layer.width !== device) {
            layer.width = device;
            layer.height = device;
        }
        layerRatio = ratio;
        if (battle) {
            placeBoard();
        }
    }

    // Moves the board and its panels by less than a device pixel, down and to the right, so that
    // the board's corner sits on one and every board pixel can be pressed; keeps the board's place
    // for the presses and redraws the layer. It lays the page out, which the first picture need
    // not wait for: the page places the board once that picture is on the canvas.
    function placeBoard() {
        const ratio = window.devicePixelRatio || 1;
        play.style.left = '0px';
        play.style.top = '0px';
        const rect = canvas.getBoundingClientRect();
        const offWhole = v => (Math.ceil(v * ratio - 0.01) - v * ratio) / ratio;
        scrolled.x = window.scrollX;
        scrolled.y = window.scrollY;
        const left = rect.left + scrolled.x;
        const top = rect.top + scrolled.y;
        play.style.left = offWhole(left) + 'px';
        play.style.top = offWhole(top) + 'px';
        boardPlace = { left: left + offWhole(left), top: top + offWhole(top), side: rect.width };
        drawLayer();
    }
    window.addEventListener('resize', fitBoard);
    fitBoard();

    // The layer and the panels, once the first picture is on the canvas.
    function showPanels() {
        loadSettings();
        panels.classList.remove('waiting');
        placeBoard();
        refresh();
        document.fonts?.ready.then(fitBoard);  // in case a font arriving late moved anything
        // A scroll bar coming or going (the panels below the board make the page scroll) narrows
        // or widens the page without a resize of the window.
        new ResizeObserver(() => {
            if (document.documentElement.clientWidth !== fittedWidth) {
                fitBoard();
            }
        }).observe(document.body);
    }

    // --- The battle played again from its record (record.js) --------------------------------

    // The log as a battle played again from its record filled it: [[caption, text, computer], …].
    function showLog(log) {
        battleLog.length = 0;
        logList.replaceChildren();
        logPinned = true;
        for (const [caption, text, computer] of log) {
            addToLog(caption, text, computer);
        }
    }

    // The battle played again from its record (taken back, a replay's step), its picture already
    // on the canvas: its log, no trail of an earlier press, and the layer and the panels; then
    // `sentence`, what the page now shows, and the boxes of the command shown last ([[caption,
    // text], …]) are said (keyboard.js's live region).
    function showBattle(log, sentence, notices = []) {
        showLog(log);
        commandStart = null;
        refresh();
        tell('replayed', sentence, notices);
    }

    // --- Offline -------------------------------------------------------------------------------

    // The service worker keeps the site's files for the visits after this one (service-worker.js).
    // Registered once the first picture is on the screen, so that it never holds that up. Browsers
    // allow one only on https:// and the computer's own addresses, and some not in a private
    // window; the game then simply needs the network every time.
    function keepForOffline() {
        if (!window.isSecureContext || !('serviceWorker' in navigator)) {
            return;
        }
        navigator.serviceWorker.register('service-worker.js').catch(error => {
            console.warn('Vellumgard will not be kept for offline play: ' + error.message);
        });
    }

    // --- Start ---------------------------------------------------------------------------------

    if (location.protocol === 'file:') {
        showProblem('Vellumgard cannot run from index.html opened as a file: browsers do not ' +
                    'load WebAssembly from files, so the folder is to be served by a web ' +
                    'server (README.txt says how).');
        return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        showProblem('This browser cannot run Vellumgard: it has no WebAssembly.');
        return;
    }

    if (typeof createVellumgard !== 'function') {
        showProblem('Vellumgard could not be loaded: the file vellumgard.js did not arrive.');
        return;
    }
    // The module compiled by index.html while the page loaded; where that failed (a server that
    // sends the file with another type than application/wasm), compiled here from its bytes.
    function instantiate(imports, receive) {
        const fetched = () => fetch('vellumgard.wasm').then(response => {
            if (!response.ok) {
                throw new Error('the file vellumgard.wasm did not arrive');
            }
            return response.arrayBuffer();
        }).then(bytes => WebAssembly.compile(bytes));
        (window.vgCompiling ?? Promise.reject()).catch(fetched)
            .then(compiled => WebAssembly.instantiate(compiled, imports))
            .then(instance => receive(instance),
                  reason => showProblem('Vellumgard could not be loaded: ' + describe(reason) + '.'));
        return {};
    }

    // The battle begins once every script of the page has run: record.js, which may arrive after
    // the module is ready, has its say first. The deferred scripts run before DOMContentLoaded
    // (while readyState is already 'interactive').
    const scriptsRun = new Promise(resolve => {
        document.addEventListener('DOMContentLoaded', resolve, { once: true });
        if (document.readyState === 'complete') {
            resolve();
        }
    });
    Promise.all([createVellumgard({ vgPage: pageSide, instantiateWasm: instantiate }),
                 scriptsRun]).then(([instance]) => {
        module = instance;
        tell('start', module);
        module.ccall('vg_start', null, [], []);
        if (!problem.hidden) {
            return;
        }
        performance.mark('vellumgard-first-picture');
        // Once the first picture is on the screen: the layer and the panels, whose first layout
        // need not hold the picture back, the service worker, and then the images the picture did
        // not need, decoded by a direct call, as for state() (a press may be waiting on a dialog by
        // then).
        requestAnimationFrame(() => setTimeout(() => {
            showPanels();
            tell('panels');
            performance.mark('vellumgard-first-panels');
            settleReady.resolve();
            keepForOffline();
            const problem = module.UTF8ToString(module._vg_decode_rest());
            if (problem) {
                pageSide.cannotDraw(problem);
            }
        }, 0));
    }, reason => showProblem('Vellumgard could not be loaded: ' + describe(reason) + '.'));
})();
