// Checks an unpacked copy of the site as a host would serve it: node web/tools/check-site.mjs DIR
// The page must load without a console error or a failed request, put the battle's first picture
// on the board pixel for pixel as the compositor draws it (docs/art/board.png), and answer a
// right press on Brannoc with his information. Prints one line; exits 1 on any failure.
import path from 'node:path';

import {
    canvasPixels, events, firstDifference, launchBrowser, nextDialogOrIdle, pressBoard, readPng,
    serveSite, sourceDir, startBattle,
} from '../tests/support.mjs';

const [root] = process.argv.slice(2);
if (!root) {
    console.error('usage: check-site.mjs DIR');
    process.exit(2);
}

let site;
let browser;
let problem = null;
try {
    site = await serveSite({ root: path.resolve(root) });
    browser = await launchBrowser();
    const started = performance.now();
    const page = await startBattle(browser, site.url);
    const shownAfter = Math.round(performance.now() - started);
    const reference = readPng(path.join(sourceDir, 'docs', 'art', 'board.png'));
    const difference = firstDifference(await canvasPixels(page), reference.rgba, reference.width);
    if (difference !== null) {
        problem = `the board differs from docs/art/board.png at pixel ${JSON.stringify(difference)}`;
    } else {
        await pressBoard(page, 'right', 30, 630);
        const opened = await nextDialogOrIdle(page, 0);
        const notice = opened ? (await events(page)).find(e => e.kind === 'notice') : null;
        if (!notice?.text?.startsWith('Player Name: Brannoc')) {
            problem = `a right press on Brannoc showed ${JSON.stringify(notice)}`;
        } else if (page.errors.length > 0) {
            problem = page.errors.join('; ');
        } else {
            console.log(`the board as the battle begins after ${shownAfter} ms, pixel for pixel; ` +
                        'a right press shows Brannoc\'s information');
        }
    }
} catch (error) {
    problem = error.message;
} finally {
    await browser?.close();
    await site?.close();
}
if (problem) {
    console.error(problem);
    process.exit(1);
}
