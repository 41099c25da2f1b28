// The record's link: a shared battle's record in the page's address (#record=TEXT). Pure, so that
// a test imports it as it is.

const linkPrefix = '#record=';
// A whole battle's record takes about a character a command, and reading one takes time in
// proportion to its length: a text far longer than any battle's is refused before it reaches the
// module, so that no link can keep the page busy for long.
export const longestRecord = 65536;

/**
 * The record of a link to the page, from its address's hash, or null where it has none.
 * @param {string} hash
 * @returns {string | null}
 */
export function linkedText(hash) {
    if (!hash.startsWith(linkPrefix)) {
        return null;
    }
    const text = hash.slice(linkPrefix.length);
    try {
        return decodeURIComponent(text);  // where something on the way escaped characters
    } catch {
        return text;
    }
}

/**
 * The link that opens `record` as a replay: the page's own address, whatever the query, with the
 * record's text, which is made of URL-safe characters only.
 * @param {string} pageAddress
 * @param {string} record
 */
export function shareLink(pageAddress, record) {
    const link = new URL('index.html', pageAddress);
    link.hash = 'record=' + record;
    return link.href;
}

/**
 * Why a record's text is not given to the module at all, or null where it may be.
 * @param {string} text
 * @returns {string | null}
 */
export const tooLong = text => text.length > longestRecord ?
    `The record has ${text.length} characters, far more than any battle's (at most ` +
    `${longestRecord} are read).` : null;
