// The page around the battle: loads the module, hands it presses and the Exit command, shows its
// pictures and dialogs, and exposes window.vellumgard for tests and automation.
'use strict';

(() => {
    const longPressMs = 500;  // a touch held this long is a right press
    const tapSlop = 12;       // CSS pixels a finger may wander and still tap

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

    let module = null;
    let running = false;  // a command is under way, perhaps waiting on a dialog
    let ended = false;
    let picture = null;   // ImageData over the module's picture, which never moves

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
    });

    function showProblem(sentence) {
        ended = true;
        menubar.hidden = true;
        board.hidden = true;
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
        },

        // Resolves with 1 for Yes, 0 for No or OK.
        showNotice(caption, text, yesNo) {
            closeMenu();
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
                    resolve(Number(dialog.returnValue || '0'));
                };
                const open = () => {
                    dialog.returnValue = '';
                    dialog.showModal();
                    dialogButtons.firstElementChild.focus();  // so Enter presses it
                };
                dialog.addEventListener('close', onClose);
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
            battleOver.hidden = false;
            newBattle.focus();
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
        canvas.setAttribute('aria-busy', 'true');
        let done;
        try {
            done = module.ccall(entry, null, args.map(() => 'number'), args, { async: true });
        } catch (error) {
            done = Promise.reject(error);
        }
        Promise.resolve(done).then(() => {
            running = false;
            canvas.removeAttribute('aria-busy');
        }, error => showProblem('Vellumgard stopped with an error: ' + describe(error)));
    }

    // A press at a point of the viewport, as a press on the board pixel under it.
    function press(entry, clientX, clientY) {
        const rect = canvas.getBoundingClientRect();
        if (rect.width <= 0 || rect.height <= 0) {
            return;
        }
        const toPixel = (offset, size) =>
            Math.min(boardPixels - 1, Math.max(0, Math.floor(offset * boardPixels / size)));
        run(entry, [toPixel(clientX - rect.left, rect.width), toPixel(clientY - rect.top, rect.height)]);
    }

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
        fileItems.hidden = true;
        fileMenu.setAttribute('aria-expanded', 'false');
    }
    fileMenu.addEventListener('click', () => {
        if (fileItems.hidden) {
            openMenu();
        } else {
            closeMenu();
        }
    });
    fileMenu.addEventListener('keydown', event => {
        if (event.key === 'ArrowDown') {
            event.preventDefault();
            openMenu();
            exitCommand.focus();
        }
    });
    fileItems.addEventListener('keydown', event => {
        if (event.key === 'Escape') {
            closeMenu();
            fileMenu.focus();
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

    // --- Size on screen ------------------------------------------------------------------------

    // The largest whole number of device pixels per board pixel that fits the space below the
    // menu bar; where not even one fits, the board shrinks to fit.
    function fitBoard() {
        const ratio = window.devicePixelRatio || 1;
        const width = document.documentElement.clientWidth;
        const height = window.innerHeight - menubar.offsetHeight;
        const fits = Math.min(width, height) * ratio / boardPixels;
        const scale = fits >= 1 ? Math.floor(fits) / ratio : Math.max(fits, 0.1) / ratio;
        const side = boardPixels * scale + 'px';
        canvas.style.width = side;
        canvas.style.height = side;
    }
    window.addEventListener('resize', fitBoard);
    fitBoard();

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

    createVellumgard({ vgPage: pageSide, instantiateWasm: instantiate }).then(instance => {
        module = instance;
        module.ccall('vg_start', null, [], []);
        if (!problem.hidden) {
            return;
        }
        performance.mark('vellumgard-first-picture');
        settleReady.resolve();
        keepForOffline();
        // The images the first picture did not need, decoded once it is on the screen. A direct
        // call, as for state(): a press may be waiting on a dialog by then.
        requestAnimationFrame(() => setTimeout(() => {
            const problem = module.UTF8ToString(module._vg_decode_rest());
            if (problem) {
                pageSide.cannotDraw(problem);
            }
        }, 0));
    }, reason => showProblem('Vellumgard could not be loaded: ' + describe(reason) + '.'));
})();
