// Benchmarks of the browser edition in headless Chromium (or Firefox, with VG_BROWSER=firefox);
// prints NAME<TAB>VALUE lines.
//
//   firstVisit*     the bytes a first visit downloads: every response the page asked for, raw and
//                   gzipped with Node's zlib at its default level (6), file by file
//   start*          navigation start to the first picture on the canvas (the performance mark the
//                   page sets when the putImageData of its first picture has returned), for the
//                   game and for plain.html, a page with the same canvas that paints it once;
//                   medians of `loads` loads each, alternating which goes first, each load in a
//                   fresh browser context (a first visit: no cache); startGamePanels the same to
//                   the mark the page sets once its layer and panels show that first picture too
//   startKept_ms    the same for the game on a later visit, when its service worker answers
//                   every request from the files it keeps: `loads` reloads in one context after a
//                   first load whose worker has kept them, the median (0 where the browser keeps
//                   nothing, as before there was a worker)
//   press*          a press to its first answer on screen, over the presses of the won battle
//                   (played five times, each in a page of its own; once for `loads` 1) with the
//                   computer's turns unpaced: from performance.now() just before a
//                   mousedown is dispatched on the canvas to just after the putImageData of the
//                   press's first picture has returned, or the dialog it opens has been shown where
//                   a dialog comes first (then the harness answers it at once); pressSettled* to
//                   the end of the command, the layer and the panels brought up to date (the canvas
//                   losing aria-busy), over the presses that open no dialog; the page is served
//                   cross-origin isolated, so the clock ticks in microseconds rather than tenths
//                   of milliseconds
//   forecast*       window.vellumgard.forecast on every square, before every fifth press of the
//                   won battle; hover* the page's whole answer to the pointer moving onto a new
//                   square (a pointermove dispatched on the canvas: the forecast, the layer and the
//                   square's panel)
//
// Usage: node web/bench/bench.mjs [loads]     (VG_SITE_DIR, VG_BROWSER, VG_CHROMIUM, VG_FIREFOX as
//                                               for the tests)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { launchBrowser, readScript, serveSite, siteDir } from '../tests/support.mjs';

const loads = Number(process.argv[2] ?? 20);
const here = path.dirname(fileURLToPath(import.meta.url));
const isolated = {
    'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
};

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const print = (name, value) => console.log(`${name}\t${value}`);

// The names of this program's figures in bench/figures.tsv, the table scripts/bench.sh reads:
// those of its rows, and those their texts take a value from.
const tableNames = new Set(readFileSync(path.join(here, '..', '..', 'bench', 'figures.tsv'), 'utf8')
    .split('\n').map(row => row.split('\t')).filter(([program]) => program === 'web')
    .flatMap(([, name, , , , , text]) =>
        [name, ...[...text.matchAll(/\{([^}]+)\}/g)].map(match => match[1])]));
// A figure of the table; a name the table does not have stops the benchmark, and so does a figure
// of the table that the benchmark did not print by its end.
const printed = new Set();
const figure = name => {
    if (!tableNames.has(name)) {
        throw new Error(`bench/figures.tsv has no figure ${name} of web`);
    }
    printed.add(name);
    return name;
};

const site = await serveSite({
    extra: { '/plain.html': ['text/html; charset=utf-8', readFileSync(path.join(here, 'plain.html'))] },
    headers: isolated,
});
const browser = await launchBrowser();
try {
    // --- What a first visit downloads ----------------------------------------------------------
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const fetched = [];
        page.on('response', response => fetched.push(new URL(response.url()).pathname));
        await page.goto(site.url);
        await page.evaluate(() => window.vellumgard.ready);
        let raw = 0;
        let gzip = 0;
        for (const name of fetched) {
            const bytes = readFileSync(path.join(siteDir, name === '/' ? 'index.html' : name.slice(1)));
            const packed = zlib.gzipSync(bytes).length;
            print(`file\t${name === '/' ? 'index.html' : name.slice(1)}`, `${bytes.length}\t${packed}`);
            raw += bytes.length;
            gzip += packed;
        }
        print(figure('firstVisitFiles'), fetched.length);
        print(figure('firstVisitRaw_KB'), (raw / 1024).toFixed(1));
        print(figure('firstVisitGzip_KB'), (gzip / 1024).toFixed(1));
        await context.close();
    }

    // --- Navigation to the first picture -------------------------------------------------------
    const firstPicture = async url => {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        await page.goto(url);
        const at = await page.waitForFunction(() =>
            performance.getEntriesByName('vellumgard-first-picture')[0]?.startTime);
        const value = await at.jsonValue();
        const panels = await page.evaluate(() =>
            performance.getEntriesByName('vellumgard-first-panels')[0]?.startTime);
        await context.close();
        return { value, panels };
    };
    const game = [];
    const gamePanels = [];
    const plain = [];
    for (let i = 0; i < loads; ++i) {
        const order = i % 2 ? [[plain, 'plain.html'], [game, '']] : [[game, ''], [plain, 'plain.html']];
        for (const [into, file] of order) {
            const { value, panels } = await firstPicture(site.url + file);
            into.push(value);
            if (into === game) {
                gamePanels.push(panels);
            }
        }
    }
    print(figure('startGame_ms'), median(game).toFixed(1));
    print(figure('startGamePanels_ms'), median(gamePanels).toFixed(1));
    print(figure('startPlain_ms'), median(plain).toFixed(1));
    print(figure('startRatio'), (median(game) / median(plain)).toFixed(2));
    print('startPanelsRatio', (median(gamePanels) / median(plain)).toFixed(2));

    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        await page.goto(site.url);
        await page.evaluate(() => window.vellumgard.ready);
        // The page registers its worker just after the first picture.
        const keeps = await page.evaluate(async () => {
            for (let waited = 0; waited < 2000; waited += 50) {
                if (await navigator.serviceWorker?.getRegistration()) {
                    await navigator.serviceWorker.ready;
                    return true;
                }
                await new Promise(resolve => setTimeout(resolve, 50));
            }
            return false;
        });
        const kept = [];
        for (let i = 0; keeps && i < loads; ++i) {
            await page.reload();
            const at = await page.waitForFunction(() =>
                navigator.serviceWorker.controller &&
                performance.getEntriesByName('vellumgard-first-picture')[0]?.startTime);
            kept.push(await at.jsonValue());
        }
        print(figure('startKept_ms'), keeps ? median(kept).toFixed(1) : 0);
        await context.close();
    }

    // --- A press to its picture, and the forecast as the pointer moves -------------------------
    // The won battle played `battles` times, each in a page of its own, for medians that a busy
    // machine moves less.
    const battles = loads > 1 ? 5 : 1;
    const timings = { results: [], forecasts: [], hovers: [], isolated: true };
    for (let round = 0; round < battles; ++round) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        await page.evaluateOnNewDocument(() => {
            const note = kind => window.benchMark?.(kind);
            const putImageData = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function (...args) {
                putImageData.apply(this, args);
                note('picture');
            };
            const showModal = HTMLDialogElement.prototype.showModal;
            HTMLDialogElement.prototype.showModal = function () {
                showModal.call(this);
                note('dialog');
            };
        });
        await page.goto(site.url);
        await page.evaluate(() => window.vellumgard.ready);
        await page.evaluate(() => window.vellumgard.setPacing(0));
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        const one = await page.evaluate(async presses => {
            const canvas = document.getElementById('board');
            const dialog = document.getElementById('notice');
            const over = document.getElementById('battle-over');
            const rect = canvas.getBoundingClientRect();
            const at = (column, row) => ({
                clientX: rect.left + (column * 60 + 30) * rect.width / 720,
                clientY: rect.top + (row * 60 + 30) * rect.height / 720,
            });
            let settledAt = null;
            new MutationObserver(() => {
                if (!canvas.hasAttribute('aria-busy')) {
                    settledAt ??= performance.now();
                }
            }).observe(canvas, { attributes: true, attributeFilter: ['aria-busy'] });
            const results = [];
            const forecasts = [];
            const hovers = [];
            for (const [index, { x, y }] of presses.entries()) {
                if (!over.hidden) {
                    break;
                }
                if (index % 5 === 0) {
                    for (let column = 0; column < 12; ++column) {
                        for (let row = 0; row < 12; ++row) {
                            const start = performance.now();
                            window.vellumgard.forecast(column, row);
                            forecasts.push(performance.now() - start);
                            const moved = performance.now();
                            canvas.dispatchEvent(new PointerEvent('pointermove', {
                                bubbles: true, pointerType: 'mouse', ...at(column, row),
                            }));
                            hovers.push(performance.now() - moved);
                        }
                    }
                }
                let first = null;
                let dialogs = 0;
                window.benchMark = kind => {
                    first ??= { kind, at: performance.now() };
                };
                settledAt = null;
                const start = performance.now();
                canvas.dispatchEvent(new MouseEvent('mousedown', {
                    bubbles: true, button: 0, detail: 1,
                    clientX: rect.left + (x + 0.5) * rect.width / canvas.width,
                    clientY: rect.top + (y + 0.5) * rect.height / canvas.height,
                }));
                await Promise.resolve();
                while (canvas.hasAttribute('aria-busy')) {
                    if (dialog.open) {
                        ++dialogs;
                        dialog.querySelector('.buttons button').click();
                    }
                    await new Promise(resolve => setTimeout(resolve, 0));
                }
                await new Promise(resolve => setTimeout(resolve, 0));  // the observer's turn
                window.benchMark = null;
                results.push({ kind: first.kind, ms: first.at - start,
                               settled: dialogs === 0 ? settledAt - start : null });
            }
            return { results, forecasts, hovers, isolated: crossOriginIsolated };
        }, presses);
        timings.results.push(...one.results);
        timings.forecasts.push(...one.forecasts);
        timings.hovers.push(...one.hovers);
        timings.isolated &&= one.isolated;
        await context.close();
    }
    {
        if (!timings.isolated) {
            throw new Error('the page is not cross-origin isolated: its clock is coarse');
        }
        const all = timings.results.map(r => r.ms);
        const pictures = timings.results.filter(r => r.kind === 'picture').map(r => r.ms);
        print(figure('battles'), battles);
        print(figure('presses'), all.length);
        print(figure('pressesPictureFirst'), pictures.length);
        print(figure('pressMedian_ms'), median(all).toFixed(3));
        print(figure('pressPictureFirstMedian_ms'), median(pictures).toFixed(3));
        print('pressMax_ms', Math.max(...all).toFixed(3));
        const settled = timings.results.filter(r => r.settled !== null).map(r => r.settled);
        print(figure('pressesSettled'), settled.length);
        print(figure('pressSettledMedian_ms'), median(settled).toFixed(3));
        print(figure('forecasts'), timings.forecasts.length);
        print(figure('forecastMedian_ms'), median(timings.forecasts).toFixed(4));
        print('forecastMax_ms', Math.max(...timings.forecasts).toFixed(3));
        print(figure('hoverMedian_ms'), median(timings.hovers).toFixed(4));
    }
} finally {
    await browser.close();
    await site.close();
}
const unprinted = [...tableNames].filter(name => !printed.has(name));
if (unprinted.length > 0) {
    throw new Error(`bench/figures.tsv has figures of web that it did not print: ${unprinted}`);
}
