// The page's modules as the browser loads them: index.html loads one module, js/main.js, after the
// module's glue; every import names a module of web/site/js by a relative path with its `.js`
// (a browser resolves no other), the imports form an order without cycles from the entry down,
// and every module is reached from the entry: by its imports, or by the one import() with which
// the entry fetches the rest of the page after the first picture. index.html preloads exactly the
// modules the entry imports. Read from the source tree: no browser needed.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { sourceDir } from './support.mjs';

const jsDir = path.join(sourceDir, 'web', 'site', 'js');

// Every import and re-export of a module's source, with the line it is on, and its import()s
// (later: true), which fetch a module when the code gets there.
function importsOf(source) {
    const found = [];
    const pattern = /^\s*(?:import|export)\s+(?:[^'";]*?\sfrom\s+)?['"]([^'"]+)['"]/gm;
    for (const match of source.matchAll(pattern)) {
        found.push({ specifier: match[1], line: source.slice(0, match.index).split('\n').length });
    }
    // The types' import() in JSDoc comments loads nothing. An import() of anything but a string
    // names no module this check could follow.
    const code = source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\/\/.*$/gm, '');
    for (const match of code.matchAll(/\bimport\s*\(\s*(?:'([^']*)'|"([^"]*)"\s*\))?/g)) {
        found.push({ specifier: match[1] ?? match[2] ?? 'import()', line: 0, later: true });
    }
    return found;
}

// The problems of a set of modules ({ 'a.js': source, ... }) loaded from `entry`: imports that are
// not a sibling module named with its `.js`, a cycle, a module the entry does not reach.
export function graphProblems(modules, entry) {
    return walk(modules, entry).problems;
}

// The problems of `modules` from `entry`, and the modules its imports reach without an import().
function walk(modules, entry) {
    const problems = [];
    const edges = new Map();
    const laterEdges = new Set();
    for (const [name, source] of Object.entries(modules)) {
        edges.set(name, []);
        for (const { specifier, line, later } of importsOf(source)) {
            const match = /^\.\/([\w-]+\.js)$/.exec(specifier);
            if (!match) {
                problems.push(`${name}:${line}: '${specifier}' is not './NAME.js'`);
            } else if (!(match[1] in modules)) {
                problems.push(`${name}:${line}: '${specifier}' is no module of the page`);
            } else {
                edges.get(name).push(match[1]);
                if (later) {
                    laterEdges.add(`${name} ${match[1]}`);
                }
            }
        }
    }
    // Depth first from the entry: a module met again while it is still on the path closes a cycle.
    const done = new Set();
    const onPath = [];
    const visit = name => {
        if (onPath.includes(name)) {
            problems.push(`a cycle: ${[...onPath.slice(onPath.indexOf(name)), name].join(' -> ')}`);
            return;
        }
        if (done.has(name)) {
            return;
        }
        onPath.push(name);
        for (const next of edges.get(name) ?? []) {
            visit(next);
        }
        onPath.pop();
        done.add(name);
    };
    visit(entry);
    for (const name of Object.keys(modules)) {
        if (!done.has(name)) {
            problems.push(`${name} is not imported from ${entry}`);
        }
    }
    const first = new Set();
    const reach = name => {
        if (!first.has(name)) {
            first.add(name);
            for (const next of edges.get(name) ?? []) {
                if (!laterEdges.has(`${name} ${next}`)) {
                    reach(next);
                }
            }
        }
    };
    reach(entry);
    return { problems, first };
}

describe('the check of the import order', () => {
    const cases = [
        { name: 'an order without cycles', modules: {
            'main.js': "import { a } from './a.js';\nimport './b.js';",
            'a.js': "import {\n    b,\n} from './b.js';", 'b.js': 'export const b = 1;' },
          problems: [] },
        { name: 'a cycle', modules: {
            'main.js': "import './a.js';", 'a.js': "import './b.js';",
            'b.js': "export { x } from './a.js';" },
          problems: ['a cycle: a.js -> b.js -> a.js'] },
        { name: 'an import without .js', modules: {
            'main.js': "import { a } from './a';", 'a.js': '' },
          problems: ["main.js:1: './a' is not './NAME.js'", 'a.js is not imported from main.js'] },
        { name: 'a bare name, another folder and a missing module', modules: {
            'main.js': "import x from 'lodash';\nimport '../y.js';\nimport './z.js';" },
          problems: ["main.js:1: 'lodash' is not './NAME.js'",
                     "main.js:2: '../y.js' is not './NAME.js'",
                     "main.js:3: './z.js' is no module of the page"] },
        { name: 'an import() of a module', modules: {
            'main.js': "const m = await import('./a.js');", 'a.js': '' },
          problems: [] },
        { name: 'an import() of another folder, of a name made at run time', modules: {
            'main.js': "import('../a.js');\nconst m = await import(name);" },
          problems: ["main.js:0: '../a.js' is not './NAME.js'",
                     "main.js:0: 'import()' is not './NAME.js'"] },
        { name: 'a cycle through an import()', modules: {
            'main.js': "import './a.js';", 'a.js': "import('./main.js');" },
          problems: ['a cycle: main.js -> a.js -> main.js'] },
    ];
    for (const c of cases) {
        test(c.name, () => assert.deepEqual(graphProblems(c.modules, 'main.js'), c.problems));
    }
});

test("the page's modules form an order without cycles from js/main.js", () => {
    const modules = Object.fromEntries(readdirSync(jsDir).filter(name => name.endsWith('.js'))
        .map(name => [name, readFileSync(path.join(jsDir, name), 'utf8')]));
    assert.ok('main.js' in modules);
    assert.deepEqual(graphProblems(modules, 'main.js'), []);
    assert.deepEqual(readdirSync(jsDir).filter(name => !name.endsWith('.js')), [],
                     'web/site/js holds the page\'s modules alone');
});

test('index.html preloads the modules of the first picture, and only those', () => {
    const modules = Object.fromEntries(readdirSync(jsDir).filter(name => name.endsWith('.js'))
        .map(name => [name, readFileSync(path.join(jsDir, name), 'utf8')]));
    const { first } = walk(modules, 'main.js');
    first.delete('main.js');
    const html = readFileSync(path.join(sourceDir, 'web', 'site', 'index.html'), 'utf8');
    const preloaded = [...html.matchAll(/<link rel="modulepreload" href="js\/([\w-]+\.js)">/g)]
        .map(match => match[1]);
    assert.deepEqual(preloaded, [...first].sort());
    assert.ok(first.size < Object.keys(modules).length - 1, 'the page has modules for later');
    // The rest of the page, fetched after the first picture, asked for at once by play.js.
    const direct = new Set(importsOf(modules['play.js']).map(({ specifier }) => specifier.slice(2)));
    assert.deepEqual(Object.keys(modules).filter(name => !first.has(name) && name !== 'main.js' &&
                                                         name !== 'play.js' && !direct.has(name)),
                     []);
});

test('index.html loads the module\'s glue, then the page as one module', () => {
    const html = readFileSync(path.join(sourceDir, 'web', 'site', 'index.html'), 'utf8');
    const scripts = [...html.matchAll(/<script\b([^>]*)>/g)].map(match => match[1].trim())
        .filter(attributes => attributes.includes('src='));
    assert.deepEqual(scripts.map(attributes => attributes.replace(/\s+on\w+="[^"]*"/, '')),
                     ['src="vellumgard.js" defer', 'type="module" src="js/main.js"']);
    assert.ok(existsSync(path.join(jsDir, 'main.js')));
});
