// The page's types, checked by TypeScript's compiler over its JavaScript (web/jsconfig.json: JSDoc
// types, no implicit any, nulls checked, imports as a browser resolves them), and the check itself:
// a copy of the checked files with one fault planted must fail on it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { sourceDir } from './support.mjs';

const webDir = path.join(sourceDir, 'web');
const tsc = path.join(webDir, 'node_modules', 'typescript', 'bin', 'tsc');

/** tsc over the project of `dir`'s jsconfig.json: its status and what it printed. */
function check(dir) {
    const run = spawnSync(process.execPath, [tsc, '-p', path.join(dir, 'jsconfig.json')],
                          { encoding: 'utf8' });
    return { status: run.status, output: run.stdout + run.stderr };
}

describe('the type check', () => {
    test("passes over the page's modules", () => {
        const { status, output } = check(webDir);
        assert.equal(status, 0, output);
    });

    // Each fault in a module of its own, added to a copy of what the check reads.
    const copy = mkdtempSync(path.join(os.tmpdir(), 'vg-types-'));
    after(() => rmSync(copy, { recursive: true, force: true }));
    // package.json too: its "type": "module" makes the modules ES modules to the compiler, whose
    // imports then need their .js as a browser's do.
    for (const part of ['jsconfig.json', 'package.json', 'site/js', 'module', 'types']) {
        cpSync(path.join(webDir, part), path.join(copy, part), {
            recursive: true,
            filter: file => !/\.(?:cpp|h|txt)$/.test(file) && !file.endsWith('/tests'),
        });
    }
    const planted = [
        ['a wrong name', 'TS2551',
         "import { state } from './state.js';\nstate.showreach = true;\n"],
        ['a possibly-null element', 'TS18047',
         "const board = document.getElementById('board');\nboard.hidden = true;\nexport {};\n"],
        ['an import without .js', 'TS2835', "import { state } from './state';\nstate.acting = 1;\n"],
    ];
    for (const [fault, code, source] of planted) {
        test(`fails on ${fault} (${code})`, () => {
            const file = path.join(copy, 'site', 'js', 'planted.js');
            writeFileSync(file, source);
            const { status, output } = check(copy);
            rmSync(file);
            assert.notEqual(status, 0, output);
            assert.match(output, new RegExp(`planted\\.js\\(\\d+,\\d+\\): error ${code}:`), output);
        });
    }
});
