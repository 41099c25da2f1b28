// The live region: what a screen reader is told as the battle goes, one text after another.

const readGapMs = 100;  // the region stays empty this long before a text, and shows each text
                        // this long at least, so that screen readers catch both
const region = /** @type {HTMLElement} */ (document.getElementById('announcer'));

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

// Emptied before each text, so that the same text twice is read twice.
function readNext() {
    const item = queue.shift();
    reading = Boolean(item);
    if (!item) {
        return;
    }
    region.textContent = '';
    setTimeout(() => {
        region.textContent = item.text;
        setTimeout(readNext, readGapMs);
    }, readGapMs);
}
