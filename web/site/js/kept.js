// The battle an earlier visit kept in the browser's storage, read once as the page loads: the
// entry looks whether there is one before its first picture (which then shows it), and the record
// (record.js) resumes it and keeps every later command there.

/** Where in the storage the battle's record is kept. */
export const storageKey = 'vellumgard.battle';

// Read as the page loads, while the module compiles: the storage's first look takes a few
// milliseconds, which would otherwise come before the first picture.
/** @type {Storage | null} where the browser lets the page keep anything */
let found = null;
/** @type {string | null} */
let text = null;
try {
    found = window.localStorage;
    text = found.getItem(storageKey);
} catch {
    found = null;
}

/** Where the browser lets the page keep anything, or null. */
export const storage = found;
/** The record's text kept there by an earlier visit, or null. */
export const kept = text;
