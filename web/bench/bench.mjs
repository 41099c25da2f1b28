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
//                   won battle; reply* window.vellumgard.reply on the same squares (the press
//                   with the computer's turns after it; ten calls a square timed together, as
//                   one takes about a tick of the clock), and replyComputer* over the squares
//                   whose press hands the turn to the computer; hover* the page's whole answer to
//                   the pointer moving onto a new square (a pointermove dispatched on the canvas:
//                   the forecast, the layer and the square's panel), and hoverReply* the same
//                   with the computer's reply shown (the reply too, its walks and blows on the
//                   layer, its lines in the panel), over every square and over those whose press
//                   hands the turn to the computer
//
// Usage: node web/bench/bench.mjs [loads]     (VG_SITE_DIR, VG_BROWSER, VG_CHROMIUM, VG_FIREFOX as
//                                               for the tests)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { keptBattleKey, launchBrowser, readScript, serveSite, siteDir } from '../tests/support.mjs';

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
const resumedCommands = 100;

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
        // The site's own files; not what the browser makes up itself (Firefox reports a font of its
        // own, a data: URL, with the guide a first visit shows).
        page.on('response', response => {
            if (response.url().startsWith(site.url)) {
                fetched.push(new URL(response.url()).pathname);
            }
        });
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

    // --- A battle of many commands, for the resumed start and the replays ----------------------
    const battle = await playedBattle(resumedCommands);

    // --- Navigation to the first picture -------------------------------------------------------
    // `kept`: a battle's record, which the page finds in its storage as it loads and resumes.
    const firstPicture = async (url, kept = null) => {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        if (kept) {
            await page.evaluateOnNewDocument((key, text) => localStorage.setItem(key, text),
                                             keptBattleKey, kept);
        }
        await page.goto(url);
        const at = await page.waitForFunction(() =>
            performance.getEntriesByName('vellumgard-first-picture')[0]?.startTime);
        const value = await at.jsonValue();
        // The game's panels follow once the rest of the page has arrived, a few frames on.
        const panels = url.endsWith('plain.html') ? null : await (await page.waitForFunction(() =>
            performance.getEntriesByName('vellumgard-first-panels')[0]?.startTime)).jsonValue();
        const replay = kept ? await resumeTime(page, kept) : null;
        await context.close();
        return { value, panels, replay };
    };
    const game = [];
    const gamePanels = [];
    const plain = [];
    const resumed = [];
    const resumeReplays = [];
    const starts = [[game, ''], [plain, 'plain.html'], [resumed, '', battle]];
    for (let i = 0; i < loads; ++i) {
        // Each page first as often as the others.
        const order = [...starts.slice(i % starts.length), ...starts.slice(0, i % starts.length)];
        for (const [into, file, kept] of order) {
            const { value, panels, replay } = await firstPicture(site.url + file, kept);
            into.push(value);
            if (into === game) {
                gamePanels.push(panels);
            }
            if (into === resumed) {
                resumeReplays.push(replay);
            }
        }
    }
    print(figure('startGame_ms'), median(game).toFixed(1));
    print(figure('startGamePanels_ms'), median(gamePanels).toFixed(1));
    print(figure('startPlain_ms'), median(plain).toFixed(1));
    print(figure('startRatio'), (median(game) / median(plain)).toFixed(2));
    print('startPanelsRatio', (median(gamePanels) / median(plain)).toFixed(2));
    print(figure('resumedCommands'), resumedCommands);
    print(figure('startResumed_ms'), median(resumed).toFixed(1));
    print(figure('startResumedRatio'), (median(resumed) / median(plain)).toFixed(2));
    print(figure('resumeReplayFirst_ms'), median(resumeReplays).toFixed(2));

    // --- The same battle resumed on later visits, as a player resumes it ----------------------
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        await page.evaluateOnNewDocument((key, text) => localStorage.setItem(key, text),
                                         keptBattleKey, battle);
        await page.goto(site.url);
        await page.evaluate(() => window.vellumgard.ready);
        await waitForWorker(page);
        const replays = [];
        for (let i = 0; i < loads; ++i) {
            await page.reload();
            replays.push(await resumeTime(page, battle));
        }
        print(figure('resumeReplay_ms'), median(replays).toFixed(2));
        await context.close();
    }

    // --- The same battle opened as a shared link, replayed to its end --------------------------
    {
        const reads = [];
        const replays = [];
        for (let i = 0; i < loads; ++i) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ width: 1000, height: 860 });
            await page.goto(`${site.url}index.html#record=${battle}`);
            const { read, replay } = await page.evaluate(async commands => {
                await window.vellumgard.ready;
                const start = performance.now();
                await window.vellumgard.replayTo(commands);
                return { replay: performance.now() - start,
                         read: performance.getEntriesByName('vellumgard-link')[0].duration };
            }, resumedCommands);
            reads.push(read);
            replays.push(replay);
            await context.close();
        }
        print(figure('linkRead_ms'), median(reads).toFixed(2));
        print(figure('linkReplay_ms'), median(replays).toFixed(2));
    }

    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1000, height: 860 });
        await page.goto(site.url);
        await page.evaluate(() => window.vellumgard.ready);
        const keeps = await waitForWorker(page);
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
    const timings = { results: [], forecasts: [], replies: [], hovers: [], hoversReply: [],
                      isolated: true };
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
            const replies = [];
            const hovers = [];
            const hoversReply = [];
            const showReply = document.getElementById('show-reply');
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
                            // Ten calls timed together: one takes about a tick of the clock.
                            let reply = null;
                            const asked = performance.now();
                            for (let call = 0; call < 10; ++call) {
                                reply = window.vellumgard.reply(column, row);
                            }
                            replies.push({ ms: (performance.now() - asked) / 10,
                                           computer: reply?.turns.length > 0 });
                            const moved = performance.now();
                            canvas.dispatchEvent(new PointerEvent('pointermove', {
                                bubbles: true, pointerType: 'mouse', ...at(column, row),
                            }));
                            hovers.push(performance.now() - moved);
                        }
                    }
                    showReply.click();  // on; the loop above left the pointer on another square
                    for (let column = 0; column < 12; ++column) {
                        for (let row = 0; row < 12; ++row) {
                            const computer =
                                window.vellumgard.reply(column, row)?.turns.length > 0;
                            const moved = performance.now();
                            canvas.dispatchEvent(new PointerEvent('pointermove', {
                                bubbles: true, pointerType: 'mouse', ...at(column, row),
                            }));
                            hoversReply.push({ ms: performance.now() - moved, computer });
                        }
                    }
                    showReply.click();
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
            return { results, forecasts, replies, hovers, hoversReply,
                     isolated: crossOriginIsolated };
        }, presses);
        timings.results.push(...one.results);
        timings.forecasts.push(...one.forecasts);
        timings.replies.push(...one.replies);
        timings.hovers.push(...one.hovers);
        timings.hoversReply.push(...one.hoversReply);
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
        const replies = timings.replies.map(r => r.ms);
        const computer = timings.replies.filter(r => r.computer).map(r => r.ms);
        print(figure('replies'), replies.length);
        print(figure('replyMedian_ms'), median(replies).toFixed(4));
        print('replyMax_ms', Math.max(...replies).toFixed(3));
        print(figure('repliesComputer'), computer.length);
        print(figure('replyComputerMedian_ms'), median(computer).toFixed(4));
        print(figure('hoverMedian_ms'), median(timings.hovers).toFixed(4));
        print(figure('hoverReplyMedian_ms'), median(timings.hoversReply.map(h => h.ms)).toFixed(4));
        const hoversComputer = timings.hoversReply.filter(h => h.computer).map(h => h.ms);
        print(figure('hoversReplyComputer'), hoversComputer.length);
        print(figure('hoverReplyComputerMedian_ms'), median(hoversComputer).toFixed(4));
        print('hoverReplyMax_ms', Math.max(...timings.hoversReply.map(h => h.ms)).toFixed(3));
    }
} finally {
    await browser.close();
    await site.close();
}

// The page's own time, in milliseconds, for resuming the battle of `record`, which it kept: the
// record read and replayed before the first picture, and the log filled once the panels show.
async function resumeTime(page, record) {
    const resumed = await page.evaluate(async () => {
        await window.vellumgard.ready;
        const took = name => performance.getEntriesByName(name)[0]?.duration;
        return { record: window.vellumgard.record(), read: took('vellumgard-resume'),
                 log: took('vellumgard-resume-log') };
    });
    if (resumed.record !== record) {
        throw new Error('the page did not resume the battle it kept');
    }
    return resumed.read + resumed.log;
}

// Until the page's service worker (registered just after the first picture) keeps the site's
// files; false where the browser has none.
function waitForWorker(page) {
    return page.evaluate(async () => {
        for (let waited = 0; waited < 2000; waited += 50) {
            if (await navigator.serviceWorker?.getRegistration()) {
                await navigator.serviceWorker.ready;
                return true;
            }
            await new Promise(resolve => setTimeout(resolve, 50));
        }
        return false;
    });
}

// The record of a battle of `count` commands that has not ended, played in the page: each a left
// press that plays, chosen from the forecasts by a generator with a fixed seed, so that every run
// plays the same battle: an attack or a gift wherever there is one (none that wins the battle),
// else a wait or a move. Where the computer wins first, the next seed plays another.
async function playedBattle(count) {
    const waiting = 0.3;  // the share of waits where no attack or gift is at hand
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 860 });
    await page.goto(site.url);
    await page.evaluate(() => window.vellumgard.ready);
    await page.evaluate(() => window.vellumgard.setPacing(0));
    for (let seed = 1; seed <= 20; ++seed) {
        const record = await page.evaluate(async (count, seed, waiting) => {
            const canvas = document.getElementById('board');
            const dialog = document.getElementById('notice');
            let state = seed;
            const random = () => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
            for (let played = 0; played < count; ++played) {
                const presses = { fight: [], wait: [], move: [] };
                for (let column = 0; column < 12; ++column) {
                    for (let row = 0; row < 12; ++row) {
                        const f = window.vellumgard.forecast(column, row);
                        const kind = { attack: 'fight', give: 'fight', wait: 'wait' }[f?.press] ??
                            (['move', 'moveEngaged', 'pass'].includes(f?.press) ? 'move' : null);
                        if (kind && !f.won) {
                            presses[kind].push([column, row]);
                        }
                    }
                }
                const from = presses.fight.length > 0 ? presses.fight :
                    random() < waiting || presses.move.length === 0 ? presses.wait : presses.move;
                const [column, row] = from[Math.floor(random() * from.length)];
                const rect = canvas.getBoundingClientRect();
                canvas.dispatchEvent(new MouseEvent('mousedown', {
                    bubbles: true, button: 0, detail: 1,
                    clientX: rect.left + (column + 0.5) * rect.width / 12,
                    clientY: rect.top + (row + 0.5) * rect.height / 12,
                }));
                await Promise.resolve();
                while (canvas.hasAttribute('aria-busy')) {
                    if (dialog.open) {
                        dialog.querySelector('.buttons button').click();
                    }
                    await new Promise(resolve => setTimeout(resolve, 0));
                }
                if (!document.getElementById('battle-over').hidden) {
                    return null;
                }
            }
            return window.vellumgard.record();
        }, count, seed, waiting);
        if (record) {
            await context.close();
            return record;
        }
        await page.reload();  // the battle is over: a new one
        await page.evaluate(() => window.vellumgard.ready);
        await page.evaluate(() => window.vellumgard.setPacing(0));
    }
    throw new Error(`no battle of ${count} commands that the computer had not won first`);
}
const unprinted = [...tableNames].filter(name => !printed.has(name));
if (unprinted.length > 0) {
    throw new Error(`bench/figures.tsv has figures of web that it did not print: ${unprinted}`);
}
