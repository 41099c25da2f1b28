// What index.html's inline script and js/main.js put on the window.

export {};

declare global {
    interface Window {
        /** The WebAssembly compiling while the page loads, where the browser can stream it. */
        vgCompiling?: Promise<WebAssembly.Module>;
        /** Says which of the page's files did not arrive (index.html), and answers the sentence. */
        vgModuleMissing(): Promise<string>;
        /**
         * For tests and automation: js/main.js builds it (docs/window-vellumgard.md documents
         * every member); where the page's modules did not arrive, index.html's { ready } alone.
         */
        vellumgard: Readonly<{ ready: Promise<void> }>;
    }
}
