// The page on screens of every size: the board fitted beside its panels or above them, its corner
// on a whole device pixel, and the layer over it, which takes no presses.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    boardPoint, dumpUnits, events, playPress, pressBoard, readScript, startBattle, state,
    useBrowserAndSite,
} from './support.mjs';

const session = useBrowserAndSite();

const measure = page => page.evaluate(() => {
    const box = element => {
        const r = element.getBoundingClientRect();
        return { left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX,
                 bottom: r.bottom + scrollY, width: r.width, height: r.height };
    };
    const layer = document.getElementById('layer');
    return {
        board: box(document.getElementById('board')),
        layer: box(layer),
        layerPixels: [layer.width, layer.height],
        panels: box(document.getElementById('panels')),
        menu: box(document.querySelector('.menubar')),
        square: box(document.getElementById('square-panel')),
        pageWidth: document.documentElement.scrollWidth,
    };
});

describe('the fit', () => {
    // Device pixels of the board's side, and where the panels go.
    const fits = [
        { width: 390, height: 844, scale: 3, side: 1170, panels: 'below' },
        { width: 1366, height: 768, scale: 1, side: 720, panels: 'beside' },
        { width: 1280, height: 800, scale: 1, side: 720, panels: 'beside' },
        { width: 2560, height: 1440, scale: 1, side: 720, panels: 'beside' },
        { width: 2560, height: 1440, scale: 2, side: 2160, panels: 'beside' },
        { width: 768, height: 1024, scale: 2, side: 1440, panels: 'below' },
        { width: 844, height: 390, scale: 3, side: 1089, panels: 'beside' },
    ];
    // Layout works in 1/64 of a CSS pixel, so a whole device pixel is met to that.
    const onDevicePixel = (v, scale) => Math.abs(v * scale - Math.round(v * scale)) <= scale / 64;

    for (const fit of fits) {
        test(`at ${fit.width} x ${fit.height}, ${fit.scale} device pixels per CSS pixel: a board ` +
             `of ${fit.side} device pixels, the panels ${fit.panels} it`, async () => {
            const page = await startBattle(session.browser, session.site.url, fit);
            const m = await measure(page);
            const at = JSON.stringify(m);
            assert.ok(Math.abs(m.board.width * fit.scale - fit.side) < 0.05, at);
            assert.equal(m.board.width, m.board.height);
            assert.ok(onDevicePixel(m.board.left, fit.scale) && onDevicePixel(m.board.top, fit.scale),
                      `the corner on a whole device pixel: ${at}`);
            assert.deepEqual([m.layer.left, m.layer.top, m.layer.width, m.layer.height],
                             [m.board.left, m.board.top, m.board.width, m.board.height]);
            assert.deepEqual(m.layerPixels, [fit.side, fit.side], 'the layer in device pixels');
            assert.ok(m.board.top >= m.menu.bottom && m.board.bottom <= fit.height &&
                      m.board.left >= 0 && m.board.right <= fit.width, `the whole board shows: ${at}`);
            assert.ok(m.pageWidth <= fit.width, 'nothing wider than the screen');
            if (fit.panels === 'beside') {
                assert.ok(m.panels.left >= m.board.right && m.panels.right <= fit.width &&
                          m.panels.top >= m.menu.bottom && m.panels.bottom <= fit.height, at);
            } else {
                assert.ok(m.panels.top >= m.board.bottom && m.panels.left >= 0 &&
                          m.panels.right <= fit.width, at);
                assert.ok(m.square.top < fit.height, 'the square\'s panel begins on the screen');
            }
            if (fit.width < 720) {
                assert.equal(m.board.width, fit.width, 'a narrow screen\'s board fills its width');
            }
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('on a page scrolled down, a press lands on the square under the pointer', async () => {
        const page = await startBattle(session.browser, session.site.url, { width: 390, height: 600, scale: 2 });
        await page.evaluate(() => window.scrollTo(0, 120));
        await page.waitForFunction(() => window.scrollY === 120);
        await playPress(page, { kind: 'right', x: 30, y: 630 });  // Brannoc
        const notice = (await events(page)).find(e => e.kind === 'notice');
        assert.match(notice?.text ?? '', /^Player Name: Brannoc,/);
        await page.close();
    });

    test('follows the window as it changes size', async () => {
        const page = await startBattle(session.browser, session.site.url, { width: 1000, height: 860 });
        await page.setViewport({ width: 500, height: 900 });
        await page.waitForFunction(() => document.body.classList.contains('below'));
        const m = await measure(page);
        assert.equal(m.board.width, 500);
        assert.ok(m.panels.top >= m.board.bottom);
        await page.close();
    });
});

describe('a box', () => {
    const boxAndBoard = page => page.evaluate(() => {
        const box = id => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        return { box: box('notice'), board: box('board'),
                 view: { width: document.documentElement.clientWidth, height: innerHeight } };
    });
    const cases = [
        { width: 1280, height: 800, scale: 1, place: 'right of the board' },
        { width: 390, height: 844, scale: 2, touch: true, place: 'below the board' },
        // Scrolled down to the panels, the board's top out of view.
        { width: 390, height: 844, scale: 2, touch: true, scrolled: 200,
          place: 'below the board' },
        // The smallest phones: no room beside or below the board, so in the middle, as the
        // window's.
        { width: 320, height: 480, scale: 2, touch: true, place: 'in the middle of the window' },
    ];
    const placed = {
        'right of the board': ({ box, board }) => box.left >= board.right,
        'below the board': ({ box, board }) => box.top >= board.bottom,
        'in the middle of the window': ({ box, view }) =>
            Math.abs((box.left + box.right) / 2 - view.width / 2) <= 1 &&
            Math.abs((box.top + box.bottom) / 2 - view.height / 2) <= 1,
    };
    const inView = ({ box, view }) => box.left >= 0 && box.top >= 0 && box.right <= view.width &&
        box.bottom <= view.height;

    for (const fit of cases) {
        test(`at ${fit.width} x ${fit.height}${fit.scrolled ? ', scrolled down,' : ''} opens ` +
             fit.place, async () => {
            const page = await startBattle(session.browser, session.site.url, fit);
            if (fit.scrolled) {
                await page.evaluate(y => window.scrollTo(0, y), fit.scrolled);
                await page.waitForFunction(y => window.scrollY === y, {}, fit.scrolled);
            }
            await pressBoard(page, 'right', 30, 630);  // Brannoc's information
            await page.waitForFunction(() => document.getElementById('notice').open);
            const m = await boxAndBoard(page);
            assert.ok(placed[fit.place](m) && inView(m), JSON.stringify(m));
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    test('of the computer\'s turns opens in view on a page scrolled past the board', async () => {
        const page = await startBattle(session.browser, session.site.url,
                                       { width: 390, height: 600, scale: 2, touch: true });
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        for (const press of presses.slice(0, 14)) {
            await playPress(page, press);
        }
        // The fifteenth press ends in the Bad Guy Leader's blow: while the computer's turns are
        // paced, the player scrolls down to the log, past the whole board.
        await page.evaluate(() => window.vellumgard.setPacing(200));
        await pressBoard(page, 'left', presses[14].x, presses[14].y);
        await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
        await page.waitForFunction(() => document.getElementById('notice').open &&
            document.querySelector('#notice .caption').textContent === 'Battle Ensues!',
                                   { timeout: 10000 });
        const m = await boxAndBoard(page);
        assert.ok(m.board.bottom < 0, `the board out of view: ${JSON.stringify(m)}`);
        assert.ok(inView(m), JSON.stringify(m));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('follows the board when the window changes size while it is open', async () => {
        const page = await startBattle(session.browser, session.site.url, cases[0]);
        await page.evaluate(() => window.vellumgard.setComputerTurns('boxes'));
        // The won battle's fifteenth press ends in the Bad Guy Leader's blow: a box of the
        // computer's turn, beside the board like the player's own.
        const presses = readScript('win.script').filter(c => c.kind === 'left');
        for (const press of presses.slice(0, 14)) {
            await playPress(page, press);
        }
        await pressBoard(page, 'left', presses[14].x, presses[14].y);
        await page.waitForFunction(() => document.getElementById('notice').open &&
            document.querySelector('#notice .caption').textContent === 'Battle Ensues!');
        let m = await boxAndBoard(page);
        assert.ok(placed['right of the board'](m) && inView(m), JSON.stringify(m));
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2 });
        await page.waitForFunction(() => document.getElementById('notice').getBoundingClientRect()
            .top >= document.getElementById('board').getBoundingClientRect().bottom);
        m = await boxAndBoard(page);
        assert.ok(inView(m), JSON.stringify(m));
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe('the layer', () => {
    test('takes no presses: they reach the board through its labels', async () => {
        const page = await startBattle(session.browser, session.site.url);
        // Brannoc's hit points are written over the bottom of his square.
        const label = { x: 30, y: 710 };
        const point = await boardPoint(page, label.x, label.y);
        assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, point),
                     'board');
        assert.equal(await page.$eval('#layer', l => getComputedStyle(l).pointerEvents), 'none');
        await playPress(page, { kind: 'right', x: 30, y: 655 });
        const notice = (await events(page)).find(e => e.kind === 'notice');
        assert.match(notice.text, /^Player Name: Brannoc, HP: 120,/);
        const dump = await state(page);
        await playPress(page, { kind: 'left', x: 30, y: 655 });  // his own square: he waits
        assert.notEqual(await state(page), dump);
        assert.match(await state(page), /^state\tcurrent=2\t/);
        await page.close();
    });
});

describe('the battle log', () => {
    const logPlace = page => page.$eval('#log', log => ({
        top: log.scrollTop, shown: log.clientHeight, height: log.scrollHeight,
        atEnd: log.scrollTop + log.clientHeight >= log.scrollHeight - 2,
    }));
    // The unit whose turn it is waits: its own square pressed, the computer's turns after it.
    const waitOnce = async page => {
        const dump = await state(page);
        const current = Number(/^state\tcurrent=(\d+)/.exec(dump)[1]);
        const unit = dumpUnits(dump).find(u => u.id === current);
        await playPress(page, { kind: 'left', x: unit.x * 60 + 30, y: unit.y * 60 + 30 });
    };
    // The player's wheel over the log.
    const wheelOnLog = async (page, deltaY) => {
        const box = await page.$eval('#log', log => {
            log.scrollIntoView({ block: 'nearest' });
            const r = log.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await page.mouse.move(box.x, box.y);
        await page.mouse.wheel({ deltaY });
    };
    const settle = page => page.evaluate(() => new Promise(resolve =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));

    test('follows its newest entry through resizes, stays where the player scrolled back, and ' +
         'follows again once scrolled to its end', async () => {
        const page = await startBattle(session.browser, session.site.url,
                                       { width: 1280, height: 800 });
        await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
        // Turns of waiting until the computer's attacks fill the log twice over.
        for (let i = 0; i < 60 && (await logPlace(page)).height < (await logPlace(page)).shown * 2;
             ++i) {
            await waitOnce(page);
            await settle(page);
        }
        assert.ok((await logPlace(page)).height >= (await logPlace(page)).shown * 2, 'a long log');
        for (const [width, height] of [[1000, 700], [1280, 800], [390, 844], [1366, 768]]) {
            await page.setViewport({ width, height });
            await settle(page);
            await waitOnce(page);
            await settle(page);
            assert.ok((await logPlace(page)).atEnd,
                      `at ${width} x ${height}: ${JSON.stringify(await logPlace(page))}`);
        }
        // Scrolled back by the player (the wheel over the log): the log stays there.
        await wheelOnLog(page, -120);
        await page.waitForFunction(() => {
            const log = document.getElementById('log');
            return log.scrollTop + log.clientHeight < log.scrollHeight - 20;
        });
        await settle(page);
        const back = (await logPlace(page)).top;
        await page.setViewport({ width: 1000, height: 700 });
        await settle(page);
        await waitOnce(page);
        await settle(page);
        assert.equal((await logPlace(page)).top, back, 'kept where the player scrolled back to');
        // Back at its end, it follows again.
        await wheelOnLog(page, 100000);
        await page.waitForFunction(() => {
            const log = document.getElementById('log');
            return log.scrollTop + log.clientHeight >= log.scrollHeight - 2;
        });
        await settle(page);
        await page.setViewport({ width: 1280, height: 800 });
        await settle(page);
        await waitOnce(page);
        await settle(page);
        assert.ok((await logPlace(page)).atEnd, JSON.stringify(await logPlace(page)));
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe("the square's panel", () => {
    // The longest forecasts of the won battle: Brannoc's blow that fells Evil Guy #6 against the
    // Bad Guy Leader behind him, and his blow on Evil Guy #5 against the water; each with its
    // boxes, the push that cannot be made, every change and the turn that follows.
    const sizes = [[1000, 700, 1], [1280, 800, 1], [1366, 768, 1], [1920, 1080, 1], [390, 844, 3]];
    const shown = page => page.evaluate(() => {
        const box = e => e.getBoundingClientRect();
        const panel = document.getElementById('square-panel');
        const panels = document.getElementById('panels');
        return {
            scroll: panel.scrollHeight, client: panel.clientHeight,
            top: box(panel).top, bottom: box(panel).bottom, columnTop: box(panels).top,
            columnBottom: box(panels).bottom, beside: document.body.classList.contains('beside'),
            lines: [...document.querySelectorAll('#forecast-lines li')].map(li => li.textContent),
        };
    });

    test('shows the whole of an attack\'s forecast at every size, and keeps it while the pointer ' +
         'goes from the board to the panel', async () => {
        const page = await startBattle(session.browser, session.site.url,
                                       { width: 1280, height: 800 });
        await page.evaluate(() => window.vellumgard.setComputerTurns('log'));
        const commands = readScript('win.script').filter(c => c.kind !== 'state');
        for (const [i, command] of commands.slice(0, 30).entries()) {
            if (i === 25 || i === 29) {
                for (const [width, height, scale] of sizes) {
                    await page.setViewport({ width, height, deviceScaleFactor: scale,
                                             hasTouch: false });
                    await page.evaluate(() => new Promise(resolve =>
                        requestAnimationFrame(() => requestAnimationFrame(resolve))));
                    const point = await boardPoint(page, command.x, command.y);
                    await page.mouse.move(point.x, point.y);
                    const m = await shown(page);
                    const at = `command ${i} at ${width} x ${height}: ${JSON.stringify(m)}`;
                    assert.ok(m.lines.length >= 5, at);
                    assert.ok(m.scroll <= m.client + 1, `nothing scrolled away in it: ${at}`);
                    if (m.beside) {
                        assert.ok(m.top >= m.columnTop - 1 && m.bottom <= m.columnBottom + 1 &&
                                  m.bottom <= height, `all of it in view: ${at}`);
                    }
                }
                // From the board's last column straight onto the panels: that square's forecast
                // stays, and goes once the pointer leaves the board and the panels.
                await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
                const edge = await boardPoint(page, 11 * 60 + 30, command.y);
                await page.mouse.move(edge.x, edge.y);
                const before = (await shown(page)).lines;
                const panels = await page.$eval('#panels', p => p.getBoundingClientRect().left);
                await page.mouse.move(panels + 60, edge.y, { steps: 6 });
                assert.deepEqual((await shown(page)).lines, before, 'kept over the panels');
                assert.equal(await page.$eval('#square-info', info => info.hidden), false);
                await page.mouse.move(640, 10, { steps: 6 });  // onto the menu bar
                assert.equal(await page.$eval('#square-info', info => info.hidden), true);
            }
            await playPress(page, command);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

