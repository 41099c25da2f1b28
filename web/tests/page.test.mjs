// The page as it loads: its first picture, the menu bar, how it fits the screen, and the one
// plain sentence it shows when it cannot run.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';

import {
    canvasPixels, engine, firstDifference, isFirefox, openPage, readPng, serveSite, siteDir,
    sourceDir, startBattle, useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

describe('the page as it loads', () => {
    test('shows the compositor\'s picture of the set-up, pixel for pixel, with no console error',
         async () => {
        const page = await startBattle(session.browser, session.site.url);
        const reference = readPng(path.join(sourceDir, 'docs', 'art', 'board.png'));
        assert.deepEqual([reference.width, reference.height], [720, 720]);
        const shown = await canvasPixels(page);
        assert.equal(firstDifference(shown, reference.rgba, 720), null);
        const events = await page.evaluate(() => window.vgEvents);
        assert.deepEqual(events, [{ kind: 'redraw' }], 'one picture, no dialog');
        assert.equal(await page.title(), 'Vellumgard');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // The modules the first picture needs are those index.html preloads (the test of the imports
    // holds that list to js/main.js's imports); every other module is asked for only once that
    // picture is on the board, and no file twice.
    test('fetches each file once, and the modules the first picture does not need after it',
         async () => {
        const html = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
        const preloads = html.matchAll(/<link rel="modulepreload" href="(js\/[\w-]+\.js)">/g);
        const first = new Set([...preloads].map(match => match[1]).concat('js/main.js'));
        const modules = readdirSync(path.join(siteDir, 'js')).map(name => `js/${name}`);
        // A context of its own: no service worker an earlier page left answers for the server.
        const context = await session.browser.createBrowserContext();
        const page = await context.newPage();
        const fetched = [];
        page.on('request', request => fetched.push(new URL(request.url()).pathname.slice(1)));
        await page.goto(session.site.url);
        await page.evaluate(() => window.vellumgard.ready);
        const { mark, asked } = await page.evaluate(() => ({
            mark: performance.getEntriesByName('vellumgard-first-picture')[0].startTime,
            asked: Object.fromEntries(performance.getEntriesByType('resource')
                .map(entry => [new URL(entry.name).pathname.slice(1), entry.startTime])),
        }));
        // The icons aside, which the browser asks for on its own, for the tab and the manifest.
        const twice = fetched.filter((file, i) => fetched.indexOf(file) !== i &&
                                                  !file.endsWith('.png'));
        assert.deepEqual(twice, []);
        assert.deepEqual(modules.filter(file => !fetched.includes(file)), [], 'every module');
        // Not before the mark: Firefox's clock has whole milliseconds, which may be the mark's.
        const early = modules.filter(file => !first.has(file) && !(asked[file] >= mark));
        assert.deepEqual(early, [], `asked for before the first picture at ${mark} ms`);
        await context.close();
    });

    // The module's picture is Board::playPixels square; the canvas's own size, which the page and
    // the tests read for the board's side, must be the same.
    test('has a canvas of the module\'s picture size', async () => {
        const page = await startBattle(session.browser, session.site.url);
        const sizes = await page.$eval('#board', canvas => ({
            canvas: [canvas.width, canvas.height], picture: window.vgPictureSize,
        }));
        assert.deepEqual(sizes.canvas, sizes.picture);
        await page.close();
    });

    test('has the window\'s File menu: Debug greyed, Exit enabled', async () => {
        const page = await startBattle(session.browser, session.site.url);
        assert.equal(await page.$eval('#file-items', m => m.hidden), true);
        await page.click('#file-menu');
        const items = await page.$$eval('#file-items button', buttons =>
            buttons.map(b => ({ label: b.textContent, disabled: b.disabled,
                                shown: b.getBoundingClientRect().height > 0 })));
        assert.deepEqual(items, [
            { label: 'Debug', disabled: true, shown: true },
            { label: 'Exit', disabled: false, shown: true },
        ]);
        await page.click('#file-menu');
        assert.equal(await page.$eval('#file-items', m => m.hidden), true);
        await page.close();
    });

    // Device pixels per board pixel: the largest whole number that fits below the menu bar and
    // beside the panels, or where that would leave the board smaller than the space (up to 720
    // CSS pixels), the space filled.
    const fits = [
        { width: 1000, height: 860, scale: 1, devicePixels: 720 },
        { width: 1600, height: 1600, scale: 1, devicePixels: 720 },
        { width: 1000, height: 860, scale: 2, devicePixels: 1440 },
        { width: 900, height: 800, scale: 1.25, devicePixels: 795 },
        { width: 360, height: 640, scale: 1, devicePixels: 360 },
    ];
    for (const fit of fits) {
        test(`fits a ${fit.width} x ${fit.height} viewport at ${fit.scale} device pixels ` +
             `per CSS pixel: ${fit.devicePixels} device pixels`, async () => {
            const page = await startBattle(session.browser, session.site.url, fit);
            const shown = await page.$eval('#board', canvas => {
                const r = canvas.getBoundingClientRect();
                const menu = document.querySelector('.menubar').getBoundingClientRect();
                return { width: r.width, height: r.height, top: r.top, right: r.right,
                         bottom: r.bottom, menuBottom: menu.bottom,
                         rendering: getComputedStyle(canvas).imageRendering };
            });
            assert.ok(Math.abs(shown.width * fit.scale - fit.devicePixels) < 0.01, JSON.stringify(shown));
            assert.equal(shown.width, shown.height);
            assert.ok(shown.top >= shown.menuBottom && shown.right <= fit.width &&
                      shown.bottom <= fit.height, `the whole board shows: ${JSON.stringify(shown)}`);
            assert.equal(shown.rendering, 'pixelated');
            await page.close();
        });
    }
});

const servers = [
    { name: 'under a path of its own', options: { base: '/games/vellumgard/' } },
    { name: 'where the server sends its WebAssembly with another type',
      options: { types: { '.wasm': 'application/octet-stream' } } },
];
for (const { name, options } of servers) {
    test(`runs ${name}`, async () => {
        const plainServer = await serveSite(options);
        try {
            const page = await startBattle(session.browser, plainServer.url);
            const reference = readPng(path.join(sourceDir, 'docs', 'art', 'board.png'));
            assert.equal(firstDifference(await canvasPixels(page), reference.rgba, 720), null);
            assert.deepEqual(page.errors, []);
            await page.close();
        } finally {
            await plainServer.close();
        }
    });
}

describe('a page that cannot run says so in one sentence', () => {
    const cases = [
        { name: 'a browser without WebAssembly',
          before: () => { delete window.WebAssembly; },
          sentence: /^This browser cannot run Vellumgard: it has no WebAssembly\.$/ },
        { name: 'the module script missing', missing: ['vellumgard.js'],
          sentence: /^Vellumgard could not be loaded: the file vellumgard\.js did not arrive\.$/ },
        // The first to arrive of the page's modules does not wait for the others: one missing
        // down the imports stops them all, and the page names it.
        { name: 'a module of the page missing', missing: ['js/sentences.js'],
          sentence: /^Vellumgard could not be loaded: the file js\/sentences\.js did not arrive\.$/ },
        // One of the modules fetched after the first picture.
        { name: 'a module of the rest of the page missing', missing: ['js/panels.js'],
          sentence: /^Vellumgard could not be loaded: the file js\/panels\.js did not arrive\.$/ },
        { name: 'the WebAssembly file missing', missing: ['vellumgard.wasm'],
          sentence: /^Vellumgard could not be loaded: the file vellumgard\.wasm did not arrive\.$/ },
        // A double-click on index.html: the browser's refusal to fetch from a file is the cause.
        { name: 'index.html opened as a file', file: true,
          sentence: new RegExp('^Vellumgard cannot run from index\\.html opened as a file: ' +
                               'browsers do not load WebAssembly from files, so the folder is to ' +
                               'be served by a web server \\(README\\.txt says how\\)\\.$') },
    ];
    for (const c of cases) {
        test(c.name, async () => {
            const broken = await serveSite({ missing: c.missing ?? [] });
            // A context of its own: no service worker that an earlier test's server on the same
            // port left behind can answer for the missing file.
            const context = await session.browser.createBrowserContext();
            try {
                const url = c.file ? pathToFileURL(path.join(siteDir, 'index.html')).href : broken.url;
                const page = await openPage(context, url, { before: c.before });
                await assert.rejects(page.evaluate(() => window.vellumgard.ready));
                const shown = await page.evaluate(() => {
                    const visible = element => element.getClientRects().length > 0;
                    return {
                        problem: visible(document.getElementById('problem')) &&
                            document.getElementById('problem').textContent,
                        board: visible(document.getElementById('board')),
                        menu: visible(document.querySelector('.menubar')),
                    };
                });
                assert.match(shown.problem, c.sentence);
                assert.deepEqual([shown.board, shown.menu], [false, false]);
                await page.close();
            } finally {
                await context.close();
                await broken.close();
            }
        });
    }
});

// The same tests run in each engine; this one makes sure that each run is in the engine it names.
test(`runs in ${engine}, the engine VG_BROWSER names`, async () => {
    assert.match(await session.browser.version(), isFirefox ? /^firefox\/\d+/ : /Chrome\/\d+/);
    const page = await openPage(session.browser, 'about:blank');
    const agent = await page.evaluate(() => navigator.userAgent);
    assert.match(agent, isFirefox ? / Gecko\/\d+ Firefox\/\d+/
                                  : / AppleWebKit\/.* (Headless)?Chrome\/\d+/);
    await page.close();
});
