// What the build's vellumgard.js gives the page (web/CMakeLists.txt's link options): the factory
// createVellumgard() and the module instance it makes, with the entries of Main.cpp it exports
// and the two runtime methods the page calls. Only glue.js uses them.

/** An entry of Main.cpp that answers a text: a pointer to it in the module's memory. */
type TextEntry = (...args: number[]) => number;

export interface VellumgardModule {
    /** Every exported entry, as `_vg_NAME`; glue.js calls the answers that wait on nothing. */
    [entry: `_vg_${string}`]: TextEntry;
    _vg_state: TextEntry;
    _vg_decode_rest: TextEntry;
    _vg_record: TextEntry;
    _vg_can_take_back: () => number;
    _vg_take_back: TextEntry;
    _vg_replay_to: (count: number) => number;
    _vg_play_from: TextEntry;
    _vg_leave_replay: TextEntry;
    _vg_replay_record: TextEntry;
    UTF8ToString(pointer: number): string;
    ccall(entry: string, returns: 'string', types: 'string'[], args: string[]): string;
    ccall(entry: string, returns: null, types: 'number'[], args: number[],
          options: { async: true }): Promise<void>;
    ccall(entry: string, returns: null, types: [], args: []): void;
}

/** What the page hands createVellumgard: its own side (vgPage) and how to instantiate. */
export interface ModuleSettings {
    vgPage: object;
    instantiateWasm(imports: WebAssembly.Imports,
                    receive: (instance: WebAssembly.Instance) => void): object;
}

declare global {
    /** Defined by vellumgard.js, where it arrived. */
    var createVellumgard: ((settings: ModuleSettings) => Promise<VellumgardModule>) | undefined;
}
