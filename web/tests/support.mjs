// What the browser tests, the benchmarks and the screenshot share: the site served from a tiny
// static server, a headless browser (Chromium or Firefox), the board pressed with the real mouse,
// the page's pictures and dialogs recorded in order, and the project's own files (battle scripts,
// their expected output, the sim, the compositor's picture).
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

export const sourceDir = process.env.VG_SOURCE_DIR ??
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.VG_SITE_DIR ?? path.join(sourceDir, 'build', 'web', 'site');
export const simPath = process.env.VG_SIM ??
    path.join(sourceDir, 'build', 'native', 'sim', 'vellumgard-sim');
export const battlesDir = path.join(sourceDir, 'sim', 'tests', 'battles');

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port. `missing` names files to answer with 404 as if they
// were not there; `extra` maps more paths to [type, body]; `headers` go with every answer;
// `types` overrides the content type by file extension; `base` is the path the site lies under;
// `port` is one to listen on rather than any free one (the same origin as an earlier server's).
export async function serveSite({ root = siteDir, missing = [], extra = {}, headers = {},
                                  types = {}, base = '/', port = 0 } = {}) {
    if (!existsSync(path.join(root, 'index.html'))) {
        throw new Error(`no site in ${root}: build it first (cmake --build --preset web)`);
    }
    const server = http.createServer((request, response) => {
        const full = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const name = full.startsWith(base) ? '/' + full.slice(base.length) : '/-outside-the-site-';
        const relative = name === '/' ? 'index.html' : name.replace(/^\/+/, '');
        if (extra['/' + relative]) {
            const [type, body] = extra['/' + relative];
            response.writeHead(200, { ...headers, 'Content-Type': type });
            response.end(body);
            return;
        }
        const file = path.join(root, relative);
        if (missing.includes(relative) || !file.startsWith(root + path.sep) || !existsSync(file) ||
            !statSync(file).isFile()) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
            return;
        }
        response.writeHead(200, {
            ...headers,
            'Content-Type': { ...mimeTypes, ...types }[path.extname(file)] ?? 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        response.end(readFileSync(file));
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
    });
    return {
        url: `http://127.0.0.1:${server.address().port}${base}`,
        // Chromium may hold a connection it opened ahead and never used; close() alone would wait
        // for it to time out.
        close: () => new Promise(resolve => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}

// The browser engine the tests, the benchmarks and the tools drive: Chromium, or Firefox where
// VG_BROWSER is `firefox`. Everything else here is the same for both.
export const engine = process.env.VG_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(engine)) {
    throw new Error(`VG_BROWSER is '${engine}': it names chromium or firefox`);
}
export const isFirefox = engine === 'firefox';

// The engine's executable: the setting's (VG_CHROMIUM, VG_FIREFOX), or the first of its usual
// names on PATH.
function findExecutable(setting, names, install) {
    if (process.env[setting]) {
        return process.env[setting];
    }
    for (const name of names) {
        const found = spawnSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' });
        if (found.status === 0 && found.stdout.trim()) {
            return found.stdout.trim();
        }
    }
    throw new Error(`no ${names.join(' or ')} on PATH (install ${install} or set ${setting})`);
}

export const findChromium = () =>
    findExecutable('VG_CHROMIUM', ['chromium', 'chromium-browser'], 'Debian\'s chromium');
export const findFirefox = () =>
    findExecutable('VG_FIREFOX', ['firefox-esr', 'firefox'], 'Debian\'s firefox-esr');

function chromiumOptions(profile) {
    const args = [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--hide-scrollbars',
        `--user-data-dir=${profile}`,
    ];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
    }
    return { browser: 'chrome', executablePath: findChromium(), args };
}

// puppeteer-core writes the preferences WebDriver BiDi needs into the profile. Ours are Chromium's
// flags in Firefox's terms: scroll bars that take no room, as on a phone and as with
// --hide-scrollbars (the tests measure the page at a phone's sizes); no probes of whether the
// network is there and no connection to a push service, as with --disable-background-networking.
function firefoxOptions(profile) {
    return {
        browser: 'firefox', executablePath: findFirefox(), userDataDir: profile,
        extraPrefsFirefox: {
            'ui.useOverlayScrollbars': 1,
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
            'dom.push.connection.enabled': false,
        },
    };
}

// The headless engine with a profile of its own, removed again by close().
export async function launchBrowser() {
    const profile = mkdtempSync(path.join(os.tmpdir(), `vellumgard-${engine}-`));
    const options = isFirefox ? firefoxOptions(profile) : chromiumOptions(profile);
    let browser;
    try {
        browser = await puppeteer.launch({ ...options, headless: true, defaultViewport: null });
    } catch (error) {
        rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// One headless browser and one served site for all the tests of a test file, opened before the
// first and closed after the last. Their `browser` and `site` are there from the first test on.
export function useBrowserAndSite() {
    const session = { browser: null, site: null };
    before(async () => {
        session.browser = await launchBrowser();
        session.site = await serveSite();
    });
    after(async () => {
        await session.browser?.close();
        await session.site?.close();
    });
    return session;
}

// Runs in the page before its own scripts: records every picture put on the board and every
// dialog opened, in order, as the sim prints its `redraw` and `notice` lines, and the size of the
// module's last picture.
function installRecorder() {
    window.vgEvents = [];
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = putImageData.apply(this, args);
        if (this.canvas.id === 'board') {
            window.vgEvents.push({ kind: 'redraw' });
            window.vgPictureSize = [args[0].width, args[0].height];
        }
        return result;
    };
    const showModal = HTMLDialogElement.prototype.showModal;
    HTMLDialogElement.prototype.showModal = function () {
        const result = showModal.call(this);
        if (this.id !== 'notice') {
            return result;  // the guide is no box of the battle
        }
        window.vgEvents.push({
            kind: 'notice',
            caption: this.querySelector('h2.caption')?.textContent,
            text: this.querySelector('p.text')?.textContent,
            buttons: [...this.querySelectorAll('button')].map(b => b.textContent),
        });
        return result;
    };
}

// The page keeps the player's battle here, to resume it at the next visit (js/record.js).
export const keptBattleKey = 'vellumgard.battle';

// The page keeps here that it has shown the guide, which it shows by itself at a first visit only
// (js/guide.js).
export const guideSeenKey = 'vellumgard.guideSeen';

// A page of the site with the recorder, collecting console errors and uncaught exceptions. The
// page begins a new battle, whatever an earlier page of the same browser left in its storage,
// unless `resume` asks for the battle kept there; a reload of it resumes. The guide counts as
// seen, as at any visit after the first, unless `firstVisit` asks for the page as a browser that
// never showed it opens it (and its reloads as the visits after).
export async function openPage(browser, url, { width = 1000, height = 860, scale = 1,
                                                touch = false, before, resume = false,
                                                firstVisit = false } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch });
    page.errors = [];
    page.on('console', message => {
        if (message.type() === 'error') {
            page.errors.push(`console: ${message.text()}`);
        }
    });
    page.on('pageerror', error => page.errors.push(`page: ${error.message}`));
    page.on('requestfailed', request => page.errors.push(`request failed: ${request.url()}`));
    await page.evaluateOnNewDocument(installRecorder);
    if (before) {
        await page.evaluateOnNewDocument(before);
    }
    const guide = await page.evaluateOnNewDocument((key, firstVisit) => {
        try {
            if (firstVisit) {
                localStorage.removeItem(key);
            } else {
                localStorage.setItem(key, 'true');
            }
        } catch {
            // A page without storage shows the guide at every visit.
        }
    }, guideSeenKey, firstVisit);
    const forget = resume ? null : await page.evaluateOnNewDocument(key => {
        try {
            localStorage.removeItem(key);
        } catch {
            // A page without storage keeps nothing to forget.
        }
    }, keptBattleKey);
    await page.goto(url, { waitUntil: 'load' });
    if (forget) {
        await page.removeScriptToEvaluateOnNewDocument(forget.identifier);
    }
    if (firstVisit) {
        await page.removeScriptToEvaluateOnNewDocument(guide.identifier);  // a reload is no first
    }
    return page;
}

// The page with the battle begun. The computer's turns play at once, as the sim plays them,
// unless `pacing` (milliseconds per computer-side unit) says otherwise; their notices open boxes,
// as the window's and the sim's do, unless `computerTurns` says 'log', or null for the page's own
// choice (a new player's: the log).
export async function startBattle(browser, url, options) {
    const page = await openPage(browser, url, options);
    await page.evaluate(() => window.vellumgard.ready);
    if (!options?.firstVisit) {
        // Where the page can keep nothing, it shows the guide at every visit: closed here, as a
        // player who has read it closes it.
        await page.evaluate(() => {
            const guide = document.getElementById('guide');
            if (guide?.open) {
                guide.close();
            }
        });
    }
    await page.evaluate(ms => window.vellumgard.setPacing(ms), options?.pacing ?? 0);
    const where = options?.computerTurns === undefined ? 'boxes' : options.computerTurns;
    if (where !== null) {
        await page.evaluate(where => window.vellumgard.setComputerTurns(where), where);
    }
    return page;
}

// Whether the pointer the tests move lands on whole CSS pixels only. In Firefox it does: puppeteer
// rounds its WebDriver BiDi positions, and Firefox's events carry whole CSS pixels anyway.
export const wholePointer = isFirefox;

const squarePixels = 60;  // Board::squarePixels: a press is read by the square it falls on

// The viewport point at the middle of board pixel (x, y), wherever and however large the canvas
// is shown, with `exact` true. Where the pointer lands on whole CSS pixels only, the whole point
// in that board pixel nearest its middle; where the board pixel holds none (the board shown at
// less than one CSS pixel to the board pixel, or at a fractional scale), the whole point nearest
// its middle on the same square, with `exact` false.
export async function boardPoint(page, x, y) {
    const rect = await page.$eval('#board', canvas => {
        const r = canvas.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height,
                 pixels: canvas.width };
    });
    const middle = (start, size, at) => start + (at + 0.5) * size / rect.pixels;
    if (!wholePointer) {
        return { x: middle(rect.left, rect.width, x), y: middle(rect.top, rect.height, y),
                 exact: true };
    }
    // The page's own reading of a position: the board pixel under it.
    const pixelAt = (start, size, c) => Math.floor((c - start) * rect.pixels / size);
    const whole = (start, size, at) => {
        const goal = middle(start, size, at);
        const square = Math.floor(at / squarePixels);
        let best = null;
        const last = Math.ceil(start + size);
        for (let c = Math.floor(start); c <= last; ++c) {
            const pixel = pixelAt(start, size, c);
            if (pixel < 0 || pixel >= rect.pixels || Math.floor(pixel / squarePixels) !== square) {
                continue;
            }
            const rank = [pixel === at ? 0 : 1, Math.abs(c - goal)];
            if (!best || rank[0] < best.rank[0] ||
                (rank[0] === best.rank[0] && rank[1] < best.rank[1])) {
                best = { c, rank, exact: pixel === at };
            }
        }
        if (!best) {
            throw new Error(`square ${square} of the board holds no whole CSS pixel`);
        }
        return best;
    };
    const [px, py] = [whole(rect.left, rect.width, x), whole(rect.top, rect.height, y)];
    return { x: px.c, y: py.c, exact: px.exact && py.exact };
}

// A real mouse press and release at board pixel (x, y); `clickCount` 2 is a double click's
// second press.
export async function pressBoard(page, button, x, y, { clickCount = 1 } = {}) {
    const point = await boardPoint(page, x, y);
    await page.mouse.move(point.x, point.y);
    await page.mouse.down({ button, clickCount });
    await page.mouse.up({ button, clickCount });
}

export const events = page => page.evaluate(() => window.vgEvents.slice());
export const dialogOpen = page => page.$eval('#notice', d => d.open);
export const busy = page => page.$eval('#board', c => c.hasAttribute('aria-busy'));
export const state = page => page.evaluate(() => window.vellumgard.state());

// Waits until the command under way opens its next dialog (true) or has finished (false).
export async function nextDialogOrIdle(page, noticesSeen) {
    await page.waitForFunction(seen => {
        const opened = window.vgEvents.filter(e => e.kind === 'notice').length > seen;
        return opened || !document.getElementById('board').hasAttribute('aria-busy');
    }, { polling: 'mutation', timeout: 10000 }, noticesSeen);
    const opened = (await events(page)).filter(e => e.kind === 'notice').length > noticesSeen;
    return opened && await dialogOpen(page);
}

// Presses a dialog's button with the real mouse.
export async function answerDialog(page, label) {
    const buttons = await page.$$('#notice .buttons button');
    for (const button of buttons) {
        if (await button.evaluate(b => b.textContent) === label) {
            await button.click();
            return;
        }
    }
    throw new Error(`the dialog has no button '${label}'`);
}

// Runs `start` (a press, a menu command), then answers every dialog the command opens with its
// first button, until the command has finished.
export async function playCommand(page, start, { answer = buttons => buttons[0] } = {}) {
    let seen = (await events(page)).filter(e => e.kind === 'notice').length;
    await start();
    while (await nextDialogOrIdle(page, seen)) {
        const notices = (await events(page)).filter(e => e.kind === 'notice');
        seen = notices.length;
        await answerDialog(page, answer(notices[seen - 1].buttons));
    }
}

export const playPress = (page, command) =>
    playCommand(page, () => pressBoard(page, command.kind, command.x, command.y));

// --- The project's files -------------------------------------------------------------------------

// The presses of a sim script: { kind: 'left' | 'right', x, y } or { kind: 'state' }.
export function readScript(name) {
    return readFileSync(path.join(battlesDir, name), 'utf8').split('\n')
        .map(line => line.trim().split(/[ \t]+/))
        .filter(tokens => tokens[0] && !tokens[0].startsWith('#'))
        .map(([kind, x, y]) => kind === 'state' ? { kind } : { kind, x: Number(x), y: Number(y) });
}

const buttonsOfStyle = { Ok: ['OK'], OkTopmost: ['OK'], YesNo: ['Yes', 'No'] };

// The sim's output as the page's events: a notice by its caption, text and buttons, and each
// state dump whole, as { kind: 'state', dump }, from its `state` line to its `occupants` line.
export function simEvents(output) {
    const result = [];
    let dump = null;  // the state dump being read
    for (const line of output.split('\n').filter(line => line)) {
        const [kind, style, caption, text] = line.split('\t');
        if (dump) {
            dump.dump += line + '\n';
            if (kind === 'occupants') {
                dump = null;
            }
        } else if (kind === 'notice') {
            result.push({ kind, caption, text, buttons: buttonsOfStyle[style] });
        } else if (kind === 'state') {
            dump = { kind, dump: line + '\n' };
            result.push(dump);
        } else {
            result.push({ kind });
        }
    }
    return result;
}

export const readExpected = name =>
    simEvents(readFileSync(path.join(battlesDir, name), 'utf8'));

export const simAvailable = () => existsSync(simPath);

const scriptOf = commands => commands.map(c =>
    c.kind === 'state' || c.kind === 'exit' ? c.kind : `${c.kind} ${c.x} ${c.y}`).join('\n') + '\n';

// The sim's output for `commands` ({ kind: 'left' | 'right', x, y }, { kind: 'exit' } or
// { kind: 'state' }).
export function runSim(commands) {
    return execFileSync(simPath, [], { input: scriptOf(commands), encoding: 'utf8' });
}

// The record's text that `vellumgard-sim --record` writes for `commands`.
export function simRecord(commands) {
    const output = execFileSync(simPath, ['--record'], { input: scriptOf(commands), encoding: 'utf8' });
    const last = output.trimEnd().split('\n').at(-1).split('\t');
    if (last[0] !== 'record') {
        throw new Error(`vellumgard-sim --record ended with ${JSON.stringify(last)}`);
    }
    return last[1];
}

// What `vellumgard-sim --replay TEXT` answers: the state dump, or the reason it gives for a record
// it does not read.
export function simReplay(text) {
    const run = spawnSync(simPath, ['--replay', text], { encoding: 'utf8' });
    const reason = /^vellumgard-sim: record: (.*)\n$/.exec(run.stderr)?.[1] ?? null;
    return { status: run.status, dump: run.stdout, reason };
}

// What `vellumgard-sim --solve TEXT [--positions N]` answers: { verdict, line, positions }, the
// line null where it prints none.
export function simSolve(text, positions = null) {
    const args = ['--solve', text, ...(positions === null ? [] : ['--positions', String(positions)])];
    const fields = Object.fromEntries(execFileSync(simPath, args, { encoding: 'utf8' })
        .trimEnd().split('\n').map(line => line.split('\t')));
    return { verdict: fields.verdict, line: fields.line ?? null, positions: Number(fields.positions) };
}

// What `vellumgard-sim --analyse TEXT` answers: the verdict after each number of commands, in order.
export const simAnalyse = text => execFileSync(simPath, ['--analyse', text], { encoding: 'utf8' })
    .trimEnd().split('\n').map(line => line.split('\t')[2]);

// The state dumps in the sim's output, in order.
export const simDumps = output =>
    simEvents(output).filter(event => event.kind === 'state').map(event => event.dump);

// Decodes an 8-bit RGB or RGBA PNG without interlacing (what the art generator writes) to RGBA.
export function readPng(file) {
    const bytes = readFileSync(file);
    if (bytes.toString('latin1', 1, 4) !== 'PNG') {
        throw new Error(`${file}: not a PNG file`);
    }
    let width = 0, height = 0, channels = 0;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8);
            channels = { 2: 3, 6: 4 }[colour];
            if (depth !== 8 || !channels || interlace !== 0) {
                throw new Error(`${file}: only 8-bit RGB or RGBA without interlacing is read`);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4);
    const previous = Buffer.alloc(stride);
    const row = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? row[i - channels] : 0;
            const up = previous[i];
            const upLeft = i >= channels ? previous[i - channels] : 0;
            const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            if (predictor === undefined) {
                throw new Error(`${file}: row ${y} has filter type ${filter}`);
            }
            row[i] = (line[i] + predictor) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            for (let c = 0; c < 4; ++c) {
                rgba[(y * width + x) * 4 + c] = c < channels ? row[x * channels + c] : 255;
            }
        }
        row.copy(previous);
    }
    return { width, height, rgba };
}

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The canvas's own pixels, as RGBA bytes.
export async function canvasPixels(page) {
    const base64 = await page.$eval('#board', canvas => {
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return Buffer.from(base64, 'base64');
}

// Where two pictures first differ, or null.
export function firstDifference(a, b, width) {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; ++i) {
        if (a[i] !== b[i]) {
            const pixel = Math.floor(i / 4);
            return { x: pixel % width, y: Math.floor(pixel / width), channel: i % 4,
                     got: a[i], expected: b[i] };
        }
    }
    return a.length === b.length ? null : { lengths: [a.length, b.length] };
}

// --- The panels, the layer and the paced computer's turns ---------------------------------------

// The units of a state dump: [{ id, hp, attack, defense, movement, x, y, charge }, ...] by id.
export function dumpUnits(dump) {
    return dump.split('\n').filter(line => line.startsWith('unit\t')).map(line => {
        const [, id, ...fields] = line.split('\t');
        const unit = { id: Number(id) };
        for (const field of fields) {
            const [name, value] = field.split('=');
            if (name !== 'anchorX' && name !== 'anchorY') {
                unit[name] = Number(value);
            }
        }
        return unit;
    });
}

// Presses the board and answers each dialog the press opens with its first button, until the
// command has finished or the page pauses before a computer-side turn. Returns the dialogs it
// answered, as [caption, text], and whether it stopped at a pause (the command then still runs).
export async function pressToPause(page, { kind, x, y }) {
    const dialogs = [];
    let seen = (await events(page)).filter(e => e.kind === 'notice').length;
    await pressBoard(page, kind, x, y);
    for (;;) {
        await page.waitForFunction(seen => {
            const opened = window.vgEvents.filter(e => e.kind === 'notice').length > seen &&
                document.getElementById('notice').open;
            return opened || !document.getElementById('status').hidden ||
                !document.getElementById('board').hasAttribute('aria-busy');
        }, { polling: 'mutation', timeout: 10000 }, seen);
        const notices = (await events(page)).filter(e => e.kind === 'notice');
        if (notices.length > seen && await dialogOpen(page)) {
            seen = notices.length;
            dialogs.push([notices.at(-1).caption, notices.at(-1).text]);
            await answerDialog(page, notices.at(-1).buttons[0]);
            continue;
        }
        return { dialogs, paused: await busy(page) };
    }
}

export const waitIdle = page => page.waitForFunction(
    () => !document.getElementById('board').hasAttribute('aria-busy'),
    { polling: 'mutation', timeout: 10000 });

// The layer's own pixels, as RGBA bytes, and its side in device pixels: as the layer is now, or
// as a copy the page was made to keep of it (`kept`, an index into window.vgKeptLayers, which a
// test fills with the layer's ImageData where it cannot wait for a round trip to read it).
export async function layerPixels(page, { kept = null } = {}) {
    const { side, base64 } = await page.$eval('#layer', (layer, kept) => {
        const { data, width } = kept === null
            ? layer.getContext('2d').getImageData(0, 0, layer.width, layer.height)
            : window.vgKeptLayers[kept];
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        }
        return { side: width, base64: btoa(text) };
    }, kept);
    return { side, rgba: Buffer.from(base64, 'base64') };
}
