// Checks an unpacked copy of the site as a host would serve it: node web/tools/check-site.mjs DIR
// The page must load without a console error or a failed request, put the battle's first picture
// on the board pixel for pixel as the compositor draws it (docs/art/board.png), and answer a
// right press on Brannoc with his information; its manifest must be one a browser installs from,
// with its icons; and with the server stopped and the network off, the page must load again from
// what its service worker kept, to the same first picture. Prints one line; exits 1 on any
// failure.
import path from 'node:path';

import { checkManifest, keptFiles, reloadOffline } from '../tests/installable.mjs';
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
    const boardDifference = async () => {
        const difference = firstDifference(await canvasPixels(page), reference.rgba, reference.width);
        return difference &&
            `the board differs from docs/art/board.png at pixel ${JSON.stringify(difference)}`;
    };
    problem = await boardDifference();
    if (!problem) {
        await pressBoard(page, 'right', 30, 630);
        const opened = await nextDialogOrIdle(page, 0);
        const notice = opened ? (await events(page)).find(e => e.kind === 'notice') : null;
        if (!notice?.text?.startsWith('Player Name: Brannoc')) {
            problem = `a right press on Brannoc showed ${JSON.stringify(notice)}`;
        }
    }
    const manifest = problem ? null : await checkManifest(page);
    if (manifest?.problems.length > 0) {
        problem = 'the manifest: ' + manifest.problems.join('; ');
    }
    let kept = [];
    if (!problem) {
        kept = await keptFiles(page);
        await site.close();
        site = null;
        await reloadOffline(page);
        problem = await boardDifference();
        if (problem) {
            problem = 'offline: ' + problem;
        }
    }
    if (!problem && page.errors.length > 0) {
        problem = page.errors.join('; ');
    }
    if (!problem) {
        console.log(`the board as the battle begins after ${shownAfter} ms, pixel for pixel; ` +
                    'a right press shows Brannoc\'s information; the manifest and its ' +
                    `${manifest.icons.length} icons as a browser installs them; with the server ` +
                    `stopped, the page loads from the ${kept.length} files its service worker ` +
                    'kept, to the same board');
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
