// The site as an installable app that plays offline: its manifest and icons as a browser reads
// them, a reload with the network gone after one visit (the hint's search with it), and a build of another version replacing
// the kept files without a page ever mixing two builds.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { checkManifest, keptFiles, reloadOffline } from './installable.mjs';
import {
    canvasPixels, engine, events, firstDifference, isFirefox, nextDialogOrIdle, pressBoard, readPng,
    serveSite, siteDir, sourceDir, startBattle, useBrowserAndSite, waitIdle,
} from './support.mjs';

// Every file of the site but the worker itself, as service-worker.js names them: every file of
// web/site in the source tree, each of the page's modules and the search's worker among them, the
// module's two and the search's two.
const siteFiles = [
    ...readdirSync(path.join(sourceDir, 'web', 'site'), { recursive: true, withFileTypes: true })
        .filter(entry => entry.isFile())
        .map(entry => path.relative(path.join(sourceDir, 'web', 'site'),
                                    path.join(entry.parentPath ?? entry.path, entry.name))
            .split(path.sep).join('/')),
    'vellumgard.js', 'vellumgard.wasm', 'solve.js', 'solve.wasm',
].sort();

// Each test serves the sites it needs itself; the session's own is not used.
const session = useBrowserAndSite();

const board = () => readPng(path.join(sourceDir, 'docs', 'art', 'board.png'));

async function expectBattleBegins(page) {
    assert.equal(firstDifference(await canvasPixels(page), board().rgba, 720), null);
    await pressBoard(page, 'right', 30, 630);
    assert.equal(await nextDialogOrIdle(page, 0), true, 'a right press on Brannoc opens a box');
    const notice = (await events(page)).find(e => e.kind === 'notice');
    assert.match(notice.text, /^Player Name: Brannoc, HP: 120, /);
}

test('the manifest is served and valid: its fields, and each icon decodes at its size', async t => {
    const site = await serveSite();
    try {
        const page = await startBattle(session.browser, site.url);
        const found = await checkManifest(page);
        assert.deepEqual(found.problems, []);
        assert.equal(found.browserRead, !isFirefox);
        if (!found.browserRead) {
            t.diagnostic(`${engine} has no reading of the manifest to ask for: the test's own only`);
        }
        assert.equal(found.type, 'application/manifest+json');
        assert.deepEqual(found.icons.map(i => [i.src, i.decoded, i.purpose]), [
            ['icon-192.png', '192x192', 'any'],
            ['icon-512.png', '512x512', 'any'],
            ['icon-maskable-512.png', '512x512', 'maskable'],
        ]);
        // The site's icons are the art generator's, as committed.
        for (const icon of found.icons) {
            assert.deepEqual(readFileSync(path.join(siteDir, icon.src)),
                             readFileSync(path.join(sourceDir, 'web', 'site', icon.src)));
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    } finally {
        await site.close();
    }
});

describe('after one visit, the page loads and plays with the network gone', () => {
    for (const base of ['/', '/games/vellumgard/']) {
        test(`at ${base}`, async () => {
            const site = await serveSite({ base });
            let page;
            try {
                page = await startBattle(session.browser, site.url);
                assert.deepEqual(await keptFiles(page), siteFiles);
            } finally {
                // The server is gone as well as the network: nothing can come from anywhere but
                // the browser's own keeping.
                await site.close();
            }
            await reloadOffline(page);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
            await expectBattleBegins(page);
            // The search too, whose files the page had not asked for before.
            await page.keyboard.press('Enter');
            await waitIdle(page);
            assert.deepEqual(await page.evaluate(() => window.vellumgard.hint({ positions: 1000 })
                .then(answer => [answer.verdict, answer.positions])), ['unknown', 1000]);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

// A copy of the site as a build of another version makes it: another build name in the worker,
// and pages that tell which build they are, by their last lines.
const newerMarks = {
    'index.html': '<!-- build 99 -->', 'js/main.js': '// build 99', 'vellumgard.js': '// build 99',
};
function otherBuild() {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'vellumgard-site-'));
    cpSync(siteDir, dir, { recursive: true });
    const worker = path.join(dir, 'service-worker.js');
    const source = readFileSync(worker, 'utf8');
    const changed = source.replace(/^const build = '[^']*';$/m, "const build = '99.0.0-0123456789abcdef';");
    assert.notEqual(changed, source, 'service-worker.js names its build');
    writeFileSync(worker, changed);
    for (const [file, mark] of Object.entries(newerMarks)) {
        writeFileSync(path.join(dir, file), readFileSync(path.join(dir, file), 'utf8') + `\n${mark}\n`);
    }
    return dir;
}

test('a site built with another version replaces the kept files, and no page mixes the two',
     async () => {
    const first = await serveSite();
    const port = Number(new URL(first.url).port);
    const newer = otherBuild();
    const cachesOf = page => page.evaluate(async () => (await caches.keys()).sort());
    const served = page => page.evaluate(async marks => {
        const tail = async file => (await (await fetch(file)).text()).trim().split('\n').at(-1);
        return Promise.all(Object.keys(marks).map(tail));
    }, newerMarks).then(tails => Object.fromEntries(Object.keys(newerMarks).map((file, i) =>
        [file, tails[i]])));
    let second;
    try {
        let page = await startBattle(session.browser, first.url);
        assert.deepEqual(await keptFiles(page), siteFiles);
        const [oldCache] = await cachesOf(page);
        const oldTails = await served(page);
        await page.close();
        await first.close();

        // The host now has the new build. The first visit after it still plays the old one, all
        // of it, while the new worker fills its own cache and waits.
        second = await serveSite({ root: newer, port });
        page = await startBattle(session.browser, second.url);
        await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            for (let waited = 0; !registration.waiting; waited += 20) {
                if (waited > 20000) {
                    throw new Error('no new worker was installed');
                }
                await new Promise(resolve => setTimeout(resolve, 20));
            }
        });
        assert.deepEqual(await served(page), oldTails);
        assert.ok(Object.entries(oldTails).every(([file, tail]) => tail !== newerMarks[file]));
        assert.equal(firstDifference(await canvasPixels(page), board().rgba, 720), null);
        assert.equal((await cachesOf(page)).length, 2);
        await page.close();

        // With no page of the old build open, the next visit is the new build, whole, and the
        // old build's cache is gone.
        page = await startBattle(session.browser, second.url);
        assert.deepEqual(await served(page), newerMarks);
        const caches = await cachesOf(page);
        assert.equal(caches.length, 1);
        assert.notEqual(caches[0], oldCache);
        assert.match(caches[0], /99\.0\.0-0123456789abcdef$/);
        await expectBattleBegins(page);
        assert.deepEqual(page.errors, []);
        await page.close();
    } finally {
        await first.close();  // again, where the test failed before it could
        await second?.close();
        rmSync(newer, { recursive: true, force: true });
    }
});
