// A real screen reader on a desktop of the test's own: Xvfb, a D-Bus session, the AT-SPI bus,
// speech-dispatcher with its dummy voice, and Orca, whose debug file holds every line it speaks
// ("SPEECH OUTPUT: '...'"). The browser (Chromium or Firefox), shown on that display with its
// accessibility tree on, gets real X key presses (xdotool), which reach Orca as a player's do.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { findChromium, findFirefox } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Every wait here is on something seen, never a fixed time; these only bound it.
const startMs = 15000;   // a program of the desktop is up
const stopMs = 5000;     // a program has gone after SIGTERM, before SIGKILL

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Waits until `check` answers; a program that was to answer and has ended fails it at once.
async function until(what, check, timeoutMs, child = null) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        if (child && (child.exitCode !== null || child.signalCode !== null)) {
            throw new Error(`${what} ended at its start (${child.exitCode ?? child.signalCode})`);
        }
        const result = await check();
        if (result) {
            return result;
        }
        if (Date.now() > end) {
            throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
        }
        await sleep(50);
    }
}

function which(name) {
    const found = spawnSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' });
    return found.status === 0 ? found.stdout.trim() : null;
}

// at-spi2-core's bus launcher, where Debian puts it (and where older releases did).
const busLauncher = ['/usr/libexec/at-spi-bus-launcher', '/usr/lib/at-spi2-core/at-spi-bus-launcher']
    .find(existsSync) ?? '/usr/libexec/at-spi-bus-launcher';

// What the screen reader test needs of the machine, or why it cannot run here.
export function missingTools() {
    const needed = {
        Xvfb: 'xvfb', 'dbus-launch': 'dbus-x11', xdotool: 'xdotool', orca: 'orca',
        'speech-dispatcher': 'speech-dispatcher',
    };
    const missing = Object.entries(needed).filter(([name]) => !which(name)).map(([, pkg]) => pkg);
    if (!existsSync(busLauncher)) {
        missing.push('at-spi2-core');
    }
    return missing;
}

// Orca's launcher is a Python script; its own interpreter (the one of its first line) is the one
// with Orca's modules and pyatspi.
function orcaPython(launcher) {
    const first = readFileSync(launcher, 'utf8').split('\n')[0];
    const match = /^#!\s*(\S+)/.exec(first);
    return match ? match[1] : 'python3';
}

// A program of the desktop in a process group of its own, so that what it starts goes with it.
function start(command, args, env, { stdio = 'ignore' } = {}) {
    const child = spawn(command, args, { env, detached: true, stdio });
    child.exited = new Promise(resolve => child.once('exit', resolve));
    child.once('error', () => {});
    return child;
}

async function stop(child) {
    if (!child || child.exitCode !== null || child.signalCode !== null) {
        return;
    }
    const signal = name => {
        try {
            process.kill(-child.pid, name);
        } catch {
            // Gone already.
        }
    };
    signal('SIGTERM');
    const gone = await Promise.race([child.exited.then(() => true), sleep(stopMs)]);
    if (!gone) {
        signal('SIGKILL');
        await child.exited;
    }
}

// The lines Orca spoke, in order, from its debug file.
function spokenLines(file) {
    let text;
    try {
        text = readFileSync(file, 'utf8');
    } catch {
        return [];
    }
    // SPEECH OUTPUT: 'the text'{'established': False}, the voice's settings after the text (a
    // key's name ends with a space: 'tab ').
    const lines = [];
    for (const line of text.split('\n')) {
        const match = /SPEECH OUTPUT: '(.*)' ?(?:voice=\S+ ?)?[[{]/.exec(line);
        if (match) {
            lines.push(match[1]);
        }
    }
    return lines;
}

// The browser shown on the desktop with the page alone in its window (no address bar to take the
// first key), its accessibility tree on for Orca.
async function launchBrowser(engine, url, profile, env) {
    if (engine === 'firefox') {
        mkdirSync(profile);
        return puppeteer.launch({
            browser: 'firefox', executablePath: findFirefox(), headless: false,
            userDataDir: profile, env, args: ['--kiosk', url], defaultViewport: null,
            extraPrefsFirefox: {
                'network.captive-portal-service.enabled': false,
                'network.connectivity-service.enabled': false,
                'dom.push.connection.enabled': false,
            },
        });
    }
    const args = [
        '--force-renderer-accessibility', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-gpu', '--password-store=basic',
        '--window-position=0,0', '--window-size=1280,1024', `--user-data-dir=${profile}`,
        `--app=${url}`,
    ];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
    }
    return puppeteer.launch({
        browser: 'chrome', executablePath: findChromium(), headless: false, args, env,
        defaultViewport: null,
    });
}

// Starts the desktop, Orca and the browser (`engine`: chromium or firefox) on `url`. The returned
// session's `page` is the site's page, `spoken()` every line Orca has said so far, `key(name)` a
// real key press (xdotool's names: 'Tab', 'shift+Tab', 'Return', 'Up'), and `stop()` ends it all
// and removes its folder (kept where VG_KEEP_ORCA is set, with Orca's debug file in it).
export async function startScreenReader(url, { engine = 'chromium' } = {}) {
    const home = mkdtempSync(path.join(os.tmpdir(), 'vellumgard-orca-'));
    const children = {};
    let browser = null;
    // Where the test ends without stop() (an uncaught error), its desktop does not outlive it.
    const leftovers = () => {
        for (const child of [children.orca, children.speech, children.atspi, children.xvfb]) {
            try {
                process.kill(-child?.pid, 'SIGKILL');
            } catch {
                // Never started, or gone already.
            }
        }
    };
    process.once('exit', leftovers);
    const session = {
        home,
        async stop() {
            process.off('exit', leftovers);
            // Orca first: with Chromium gone first, Orca may not heed SIGTERM.
            await stop(children.orca);
            if (browser) {
                const chromium = browser.process();
                await Promise.race([browser.close().catch(() => {}), sleep(stopMs)]);
                if (chromium && chromium.exitCode === null && chromium.signalCode === null) {
                    chromium.kill('SIGKILL');
                }
            }
            await stop(children.speech);
            await stop(children.atspi);
            if (children.dbusPid) {
                try {
                    process.kill(children.dbusPid, 'SIGTERM');
                } catch {
                    // Gone already.
                }
            }
            await stop(children.xvfb);
            if (!process.env.VG_KEEP_ORCA) {
                rmSync(home, { recursive: true, force: true });
            }
        },
    };
    try {
        // Xvfb on the first free display, which it writes to fd 3 once it takes connections.
        const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24',
                                    '-nolisten', 'tcp'], process.env,
                           { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
        children.xvfb = xvfb;
        let displayText = '';
        xvfb.stdio[3].on('data', chunk => {
            displayText += chunk;
        });
        const display = ':' + await until('Xvfb', () => /\n/.test(displayText) && displayText.trim(),
                                          startMs);

        const runtime = path.join(home, 'runtime');
        mkdirSync(runtime, { mode: 0o700 });
        const env = {
            PATH: process.env.PATH, HOME: home, DISPLAY: display, LANG: 'C.UTF-8',
            XDG_RUNTIME_DIR: runtime, XDG_CONFIG_HOME: path.join(home, 'config'),
            XDG_DATA_HOME: path.join(home, 'data'), XDG_CACHE_HOME: path.join(home, 'cache'),
        };

        const bus = execFileSync('dbus-launch', ['--sh-syntax'], { env, encoding: 'utf8' });
        env.DBUS_SESSION_BUS_ADDRESS = /DBUS_SESSION_BUS_ADDRESS='([^']*)'/.exec(bus)[1];
        children.dbusPid = Number(/DBUS_SESSION_BUS_PID=(\d+)/.exec(bus)[1]);

        children.atspi = start(busLauncher, ['--launch-immediately'], env);
        await until('the AT-SPI bus', () => spawnSync('dbus-send', [
            '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
            'org.a11y.Bus.GetAddress'], { env, encoding: 'utf8' }).stdout.includes('unix:'),
                    startMs, children.atspi);

        // speech-dispatcher speaks with its dummy module alone, on a socket of its own. Its
        // voice goes to ALSA's null device: the module gives up where it opens no sound device,
        // and a machine of the tests has none.
        const speechConf = path.join(home, 'speechd');
        mkdirSync(path.join(speechConf, 'modules'), { recursive: true });
        writeFileSync(path.join(speechConf, 'speechd.conf'),
                      'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' +
                      'AudioOutputMethod "alsa"\n');
        writeFileSync(path.join(home, '.asoundrc'), 'pcm.!default { type null }\n');
        const socket = path.join(runtime, 'speechd.sock');
        env.SPEECHD_ADDRESS = `unix_socket:${socket}`;
        children.speech = start('speech-dispatcher', [
            '-s', '-t', '0', '-C', speechConf, '-S', socket, '-P', path.join(home, 'speechd.pid'),
            '-L', home], env);
        await until('speech-dispatcher', () => existsSync(socket), startMs, children.speech);

        const debugFile = path.join(home, 'orca-debug.out');
        const orca = which('orca');
        children.orca = start(orcaPython(orca), [path.join(here, 'orca-flushed.py'), orca,
                                                 '--debug-file', debugFile], env,
                              { stdio: ['ignore', 'ignore', 'pipe'] });
        let orcaErrors = '';
        children.orca.stderr.on('data', chunk => {
            orcaErrors += chunk;
        });
        session.spoken = () => spokenLines(debugFile);
        try {
            await until('Orca', () => session.spoken().length > 0, startMs, children.orca);
        } catch (error) {
            throw new Error(`${error.message}: ${orcaErrors}`);
        }

        browser = await launchBrowser(engine, url, path.join(home, engine), env);
        session.page = await until('the page', async () =>
            (await browser.pages()).find(p => p.url() === url), startMs);
        session.key = name => execFileSync('xdotool', ['key', '--clearmodifiers', name], { env });
        session.env = env;
        return session;
    } catch (error) {
        await session.stop();
        throw error;
    }
}
