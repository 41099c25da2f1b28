// The module's glue: the one file that calls into the WebAssembly. It instantiates the module that
// index.html began compiling, hands it what the page does for it (vgPage), puts its pictures on the
// board, and answers the page with the module's answers. Answers that wait on nothing call the
// exports directly, not through ccall: ccall, called while another command waits on a dialog,
// takes that command's pending Asyncify operation for its own and leaves it hanging.

/**
 * What the module calls on the page (Main.cpp's EM_JS functions), but putPicture, which is here.
 * @typedef {{
 *   logNotice(caption: string, text: string, computer: number): boolean,
 *   paces(): boolean,
 *   pause(unitId: number): Promise<void>,
 *   showNotice(caption: string, text: string, yesNo: number): Promise<number>,
 *   cannotDraw(problem: string): void,
 *   endBattle(): void,
 * }} PageSide
 */

const notStarted = 'the battle has not started yet: wait for vellumgard.ready';

/** @typedef {import('../../module/BattleJson.js').Replayed} Replayed */

/** @type {import('../../module/Module.js').VellumgardModule | null} the instance, once there */
let module = null;
/** @type {ImageData | null} over the module's picture, which never moves */
let picture = null;

/** Whether the module is there. */
export const started = () => module !== null;

/** Whether the page can load the module at all: its glue arrived (vellumgard.js). */
export const glueArrived = () => typeof globalThis.createVellumgard === 'function';

/** The module, where it is there. */
function loaded() {
    if (!module) {
        throw new Error(notStarted);
    }
    return module;
}

/**
 * Instantiates the module with `pageSide`; resolves once it is there. `fail` is told why, where
 * the WebAssembly does not arrive or does not compile.
 * @param {PageSide} pageSide
 * @param {(reason: unknown) => void} fail
 * @returns {Promise<void>}
 */
export function load(pageSide, fail) {
    const context = /** @type {HTMLCanvasElement} */ (document.getElementById('board'))
        .getContext('2d');
    const vgPage = {
        ...pageSide,
        /**
         * @param {Uint8Array<ArrayBuffer>} heap
         * @param {number} pointer
         * @param {number} width
         * @param {number} height
         */
        putPicture(heap, pointer, width, height) {
            if (!picture || picture.data.byteOffset !== pointer) {
                picture = new ImageData(
                    new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
            }
            context?.putImageData(picture, 0, 0);
            // The layer and the panels follow where the browser can next show them: at a dialog,
            // a pause or the end of the command (refresh), so one picture is drawn once.
        },
    };
    // The module compiled by index.html while the page loaded; where that failed (a server that
    // sends the file with another type than application/wasm), compiled here from its bytes.
    /**
     * @param {WebAssembly.Imports} imports
     * @param {(instance: WebAssembly.Instance) => void} receive
     */
    const instantiateWasm = (imports, receive) => {
        const fetched = () => fetch('vellumgard.wasm').then(response => {
            if (!response.ok) {
                throw new Error('the file vellumgard.wasm did not arrive');
            }
            return response.arrayBuffer();
        }).then(bytes => WebAssembly.compile(bytes));
        /** @type {Promise<WebAssembly.Module>} */
        const compiling = window.vgCompiling ?? Promise.reject();
        compiling.catch(fetched)
            .then(compiled => WebAssembly.instantiate(compiled, imports))
            .then(instance => receive(instance), fail);
        return {};
    };
    const create = /** @type {NonNullable<typeof globalThis.createVellumgard>} */ (
        globalThis.createVellumgard);
    return create({ vgPage, instantiateWasm }).then(instance => {
        module = instance;
    });
}

/** @param {number} pointer */
const text = pointer => loaded().UTF8ToString(pointer);

/**
 * An answer of the module that waits on nothing, read as JSON.
 * @param {`vg_${string}`} entry
 * @param {number[]} args
 */
function readJson(entry, ...args) {
    return JSON.parse(text(loaded()[`_${entry}`](...args)));
}

/** The battle's state dump, as vellumgard-sim prints it for `state`. @returns {string} */
export function stateDump() {
    return text(loaded()._vg_state());
}

/** @returns {import('./state.js').Battle} */
export const battle = () => readJson('vg_battle');
/** @returns {import('./state.js').Ground} */
export const ground = () => readJson('vg_board');
/**
 * What a left press on (column, row) would do, or null while a command runs or once the battle
 * is over.
 * @param {number} column
 * @param {number} row
 * @returns {import('./state.js').Forecast | null}
 */
export const forecast = (column, row) => readJson('vg_forecast', column, row);
/**
 * The whole left press on (column, row), the computer's turns after it included, played on a copy
 * of the battle; null wherever forecast() is null.
 * @param {number} column
 * @param {number} row
 * @returns {import('./state.js').Reply | null}
 */
export const reply = (column, row) => readJson('vg_reply', column, row);
/**
 * The squares the computer-side unit on (column, row) could strike in its next turn.
 * @param {number} column
 * @param {number} row
 * @returns {number[][]}
 */
export const reach = (column, row) => readJson('vg_reach', column, row);

/** Sets the battle up and puts its first picture on the canvas. */
export const start = () => loaded().ccall('vg_start', null, [], []);

/**
 * Decodes the images the first picture did not need; the problem where one does not decode.
 * @returns {string}
 */
export const decodeRest = () => text(loaded()._vg_decode_rest());

/**
 * Runs a command of the module (a press, Exit), which may wait on dialogs and pauses.
 * @param {string} entry
 * @param {number[]} args
 * @returns {Promise<void>}
 */
export const command = (entry, args) =>
    loaded().ccall(entry, null, args.map(() => 'number'), args, { async: true });

/** The record's text of the battle on the board. @returns {string} */
export const recordText = () => text(loaded()._vg_record());

/**
 * A record's text given to one of the module's readers, vg_resume or vg_load_replay: before the
 * battle begins and no command is under way, so ccall may pass the text.
 * @template {'vg_resume' | 'vg_load_replay'} Entry
 * @param {Entry} entry
 * @param {string} record
 * @returns {Entry extends 'vg_resume' ? import('../../module/BattleJson.js').Resumed :
 *   import('../../module/BattleJson.js').Loaded}
 */
export const readRecord = (entry, record) =>
    JSON.parse(loaded().ccall(entry, 'string', ['string'], [record]));

/** Whether the record has a command to take back. */
export const canTakeBack = () => loaded()._vg_can_take_back() === 1;
/**
 * Takes the last command back: the battle before it, with it as the command; null where none.
 * @returns {(Replayed & { command: import('../../module/BattleJson.js').ShownCommand }) | null}
 */
export const takeBack = () => JSON.parse(text(loaded()._vg_take_back()));
/**
 * The replay's battle after its first n commands; null outside a replay or beyond its end.
 * @param {number} n
 * @returns {Replayed | null}
 */
export const replayTo = n => JSON.parse(text(loaded()._vg_replay_to(n)));
/**
 * The replay's battle as shown becomes the player's own; null where it has ended.
 * @returns {Replayed | null}
 */
export const playFrom = () => JSON.parse(text(loaded()._vg_play_from()));
/**
 * While the player's battle waits for a command: `line`, a winning line the search found for it,
 * shown as a replay at the present command in place of the player's battle, which stays as it is:
 * the line's count of commands and the place shown, or the refusal. Between commands, so ccall
 * may pass the text.
 * @param {string} line
 * @returns {import('../../module/BattleJson.js').ShowLine}
 */
export const showLine = line =>
    JSON.parse(loaded().ccall('vg_show_line', 'string', ['string'], [line]));
/**
 * The line shown gives way to the player's battle again, as it was; null where none is shown.
 * @returns {Replayed | null}
 */
export const leaveReplay = () => JSON.parse(text(loaded()._vg_leave_replay()));
/** The whole record of the replay shown, every command of it; "" outside a replay. */
export const replayRecord = () => text(loaded()._vg_replay_record());
