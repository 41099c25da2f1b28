// The page on screens of every size: the board fitted beside its panels or above them, its corner
// on a whole device pixel, and the layer over it, which takes no presses.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
    boardPoint, events, playPress, pressBoard, readScript, startBattle, state, useBrowserAndSite,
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
