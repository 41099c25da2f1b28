// The live regions: what a screen reader is told as the battle goes, one text after another; the
// page's region, or the dialog's own while a dialog is open.

const readGapMs = 100;  // the region stays empty this long before a text, and shows each text
                        // this long at least, so that screen readers catch both
const region = /** @type {HTMLElement} */ (document.getElementById('announcer'));
const boxRegion = /** @type {HTMLElement} */ (document.getElementById('notice-announcer'));
const dialog = /** @type {HTMLDialogElement} */ (document.getElementById('notice'));

/** @type {{ text: string, kind: string | null }[]} texts to read, in order */
const queue = [];
let reading = false;

/**
 * Reads `text` out after the texts before it; a newer text of a kind ('cursor': where the cursor
 * stands, 'replayed': what the page shows of the battle played again) replaces one of that kind
 * not yet read.
 * @param {string} text
 * @param {{ kind?: string | null }} [options]
 */
export function announce(text, { kind = null } = {}) {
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
// dialog's own region then, chosen as each is written.
const reader = () => dialog.open ? boxRegion : region;

// Emptied before each text, so that the same text twice is read twice.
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

/** A dialog opens: what the page's region holds has been heard. */
export function dialogOpening() {
    // Chromium would read it again as the dialog closes and the page is no longer inert.
    region.textContent = '';
}

/** The dialog has closed: its region is emptied, so that the next dialog's text is read. */
export function dialogClosed() {
    boxRegion.textContent = '';
}
