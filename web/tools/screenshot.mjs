// Takes a picture of the page in headless Chromium: node web/tools/screenshot.mjs OUT.png [SCENE]
//   start   the battle as it begins (the README's picture)
//   menu    the File menu open
//   notice  Brannoc's information dialog open
//   end     the battle ended by File > Exit, Yes
import { launchBrowser, playCommand, pressBoard, serveSite, startBattle } from '../tests/support.mjs';

const [out, scene = 'start'] = process.argv.slice(2);
if (!out) {
    console.error('usage: screenshot.mjs OUT.png [start|menu|notice|end]');
    process.exit(2);
}

const site = await serveSite();
const browser = await launchBrowser();
try {
    const page = await startBattle(browser, site.url, { width: 760, height: 760 });
    if (scene === 'menu') {
        await page.click('#file-menu');
        await page.hover('#exit-command');
    } else if (scene === 'notice') {
        await pressBoard(page, 'right', 30, 630);
        await page.waitForSelector('#notice[open]');
    } else if (scene === 'end') {
        await page.click('#file-menu');
        await playCommand(page, () => page.click('#exit-command'), { answer: () => 'Yes' });
    } else if (scene !== 'start') {
        throw new Error(`no scene '${scene}'`);
    }
    await page.mouse.move(759, 759);  // off the menu bar and the board
    if (scene === 'menu') {
        await page.hover('#exit-command');
    }
    await page.screenshot({ path: out });
    console.log(`screenshot: wrote ${out}`);
} finally {
    await browser.close();
    await site.close();
}
