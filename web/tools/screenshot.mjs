// Takes a picture of the page in headless Chromium (or Firefox, with VG_BROWSER=firefox):
//   node web/tools/screenshot.mjs OUT.png [SCENE]
//   start     the battle as it begins, the pointer on the square above Brannoc (the README's
//             picture), 1280 x 800
//   forecast  twenty presses into the won battle, the pointer on the Bad Guy Leader: Brannoc's
//             attack forecast, 1280 x 800
//   phone     the same on a phone's screen, 390 x 844 at two device pixels per CSS pixel
//   menu      the File menu open
//   notice    Brannoc's information dialog open
//   end       the battle ended by File > Exit, Yes
//   replay    the link of twenty presses into the won battle, opened as a replay and shown at its
//             last attack, 1280 x 800
//   reply     fourteen presses into the won battle, the computer's reply shown, the pointer on
//             column 6, row 7, where the Bad Guy Leader would strike Poldrum down, 1280 x 800
//   reply-phone  the same on a phone's screen, 390 x 844 at two device pixels per CSS pixel
//   hint      twenty presses into the won battle, Can I still win? asked by its key on the board
//             and its next press shown, the cursor on it, 1280 x 800
import {
    boardPoint, launchBrowser, playCommand, playPress, pressBoard, readScript, serveSite,
    startBattle,
} from '../tests/support.mjs';

const [out, scene = 'start'] = process.argv.slice(2);
const scenes = ['start', 'forecast', 'phone', 'menu', 'notice', 'end', 'replay', 'reply',
                'reply-phone', 'hint'];
if (!out || !scenes.includes(scene)) {
    console.error(`usage: screenshot.mjs OUT.png [${scenes.join('|')}]`);
    process.exit(2);
}

const site = await serveSite();
const browser = await launchBrowser();
try {
    // The settings as a new player finds them.
    const viewport = { computerTurns: null, ...(scene.endsWith('phone') ?
        { width: 390, height: 844, scale: 2 } : { width: 1280, height: 800 }) };
    let page = await startBattle(browser, site.url, viewport);
    const pointAt = async (x, y) => {
        const point = await boardPoint(page, x, y);
        await page.mouse.move(point.x, point.y);
    };
    let rest = async () => page.mouse.move(viewport.width - 1, viewport.height - 1);
    if (scene === 'start') {
        rest = () => pointAt(30, 570);
    } else if (scene === 'forecast' || scene === 'phone') {
        for (const press of readScript('win.script').filter(c => c.kind === 'left').slice(0, 20)) {
            await playPress(page, press);
        }
        rest = () => pointAt(390, 450);
    } else if (scene.startsWith('reply')) {
        for (const press of readScript('win.script').filter(c => c.kind === 'left').slice(0, 14)) {
            await playPress(page, press);
        }
        await page.$eval('#show-reply', box => box.click());  // without scrolling to it
        rest = () => pointAt(390, 450);
    } else if (scene === 'menu') {
        await page.click('#file-menu');
        rest = () => page.hover('#exit-command');
    } else if (scene === 'notice') {
        await pressBoard(page, 'right', 30, 630);
        await page.waitForSelector('#notice[open]');
    } else if (scene === 'end') {
        await page.click('#file-menu');
        await playCommand(page, () => page.click('#exit-command'), { answer: () => 'Yes' });
    } else if (scene === 'hint') {
        for (const press of readScript('win.script').filter(c => c.kind === 'left').slice(0, 20)) {
            await playPress(page, press);
        }
        await page.focus('#board-area');
        await page.keyboard.press('h');
        await page.waitForSelector('#hint-more:not([hidden])');
        await page.keyboard.press('h');
        await page.waitForFunction(() => !document.getElementById('hint-next').hidden);
        rest = async () => {};  // the square's panel stays on the cursor's square
    } else if (scene === 'replay') {
        for (const press of readScript('win.script').filter(c => c.kind === 'left').slice(0, 20)) {
            await playPress(page, press);
        }
        const link = `${site.url}index.html#record=${await page.evaluate(() => window.vellumgard.record())}`;
        await page.close();
        page = await startBattle(browser, link, viewport);
        for (let n = 20; n > 0; --n) {
            await page.evaluate(n => window.vellumgard.replayTo(n), n);
            if (await page.$eval('#replay-notices', line => line.textContent.includes('Battle'))) {
                break;
            }
        }
    }
    await rest();
    await page.screenshot({ path: out });
    console.log(`screenshot: wrote ${out}`);
} finally {
    await browser.close();
    await site.close();
}
