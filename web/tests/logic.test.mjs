// The page's pure modules, imported as they are, without a browser: what the page says (sentences),
// the fit's arithmetic (sizes) and the record's link (link). Each case is one a browser test would
// reach only slowly, or not at every size.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import { linkedText, longestRecord, shareLink, tooLong } from '../site/js/link.js';
import {
    attackNotes, commandSentence, endLine, failure, forecastLines, groundLine, noticeLine,
    pressPhrase, replayPlace, replyLines, replyPhrase, squareSentence, turnLine,
} from '../site/js/sentences.js';
import { boardSide, layout, offWhole, toBoardPixel } from '../site/js/sizes.js';

// A battle as the module's JSON has it, cut to three units: Brannoc's turn, Mira beside him, and
// the computer's Raider #2.
const unit = (id, name, player, x, y, hp, more = {}) => ({
    id, name, player, alive: hp > 0, x, y, hp, attack: 50, defense: 20, movement: 26, moves: 2,
    charge: 0, skill: 'Push Back', gives: false, ...more,
});
const battle = {
    current: 1, players: 2, enemies: 1, ended: false, queue: [1, 3, 2], lit: [[1, 10], [0, 9]],
    units: [unit(1, 'Brannoc', true, 0, 10, 120), unit(2, 'Mira', true, 1, 11, 1),
            unit(3, 'Raider #2', false, 1, 9, 70)],
};
// Every square grass but (1, 9), a tree, and (2, 2), water.
const ground = {
    kinds: [{ name: 'Grass', factor: 1 }, { name: 'Tree', factor: 0.75 },
            { name: 'Water', factor: 1 }],
    terrain: Array.from({ length: 144 }, (_, i) => i === 1 * 12 + 9 ? 1 : i === 2 * 12 + 2 ? 2 : 0),
    passable: Array.from({ length: 144 }, (_, i) => i !== 2 * 12 + 2),
};
const figures = (u, changes = {}) => ({
    hp: u.hp, attack: u.attack, defense: u.defense, movement: u.movement, moves: u.moves,
    charge: u.charge, x: u.x, y: u.y, ...changes,
});
const [brannoc, mira, raider] = battle.units;
// Brannoc strikes the raider down to 10 and pushes him a square up; the raider's turn follows.
const attack = {
    press: 'attack', notices: [['Battle Ensues!', 'Brannoc attacks Raider #2.']], won: false,
    next: 3, units: [{ id: 3, hp: 10, x: 1, y: 8 }],
    changes: [{ id: 3, before: figures(raider), after: figures(raider, { hp: 10, y: 8 }) },
              { id: 1, before: figures(brannoc), after: figures(brannoc, { charge: 1 }) }],
};

describe('what the page says of a forecast', () => {
    test("what an attack's numbers leave out: the blocked Push Back, by what, and the " +
         "counter-attack's floor", () => {
        const blocked = (x, y) => ({ ...attack, pushBlocked: { id: 3, extra: 15, x, y },
                                     counterFloor: null });
        const cases = [
            [2, 2, 'the water'], [1, 11, 'Mira'], [-1, 9, "the board's edge"],
            [1, 12, "the board's edge"],
        ];
        for (const [x, y, what] of cases) {
            assert.deepEqual(attackNotes(battle, blocked(x, y), ground),
                             [`Push Back: Raider #2 cannot be pushed, with ${what} behind, and ` +
                              'takes 15 more damage.']);
        }
        const floored = { ...attack, pushBlocked: null, counterFloor: { id: 1, counter: 60 } };
        const line = 'The counter-attack of 60 leaves Brannoc 1 hit point: it never takes a ' +
            'unit below 1.';
        assert.deepEqual(forecastLines(battle, floored, ground)[2], [line, 'note']);
        assert.equal(pressPhrase(battle, floored, ground),
                     'Brannoc attacks: Raider #2 70 to 10 hit points, pushed to column 1, row 8. ' +
                     line.replace(/\.$/, ''));
        assert.deepEqual(attackNotes(battle, attack, ground), [], 'none where the JSON has none');
    });
    test('an attack: the summary, its notice, each change, whose turn follows', () => {
        assert.deepEqual(forecastLines(battle, attack), [
            ['Brannoc attacks.', null],
            ['Brannoc attacks Raider #2.', 'notice', 'Battle Ensues!'],
            ['Raider #2: HP 70 \u2192 10, pushed to column 1, row 8', 'change'],
            ['Brannoc: Charge 0 \u2192 1', 'change'],
            ["Ends Brannoc's turn; the computer's turns follow.", 'end'],
        ]);
        assert.equal(pressPhrase(battle, attack),
                     'Brannoc attacks: Raider #2 70 to 10 hit points, pushed to column 1, row 8');
    });
    test('a blow that fells the last enemy wins, and a move elsewhere is no push', () => {
        const won = { ...attack, won: true, changes: [
            { id: 3, before: figures(raider), after: figures(raider, { hp: 0 }) }] };
        assert.deepEqual(forecastLines(battle, won).slice(2), [
            ['Raider #2: HP 70 \u2192 0, falls', 'change'], ['You win the battle.', 'end']]);
        assert.equal(pressPhrase(battle, won),
                     'Brannoc attacks: Raider #2 falls (70 to 0 hit points), and wins the battle');
        const move = { press: 'move', notices: [], won: false, next: 1, units: [],
                       changes: [{ id: 1, before: figures(brannoc),
                                   after: figures(brannoc,
                                                  { x: 1, y: 10, movement: 13, moves: 1 }) }] };
        assert.deepEqual(forecastLines(battle, move), [
            ['Brannoc moves here.', null],
            ['Brannoc: Movement 26 \u2192 13 (moves 2 \u2192 1)', 'change'],
        ]);
    });
    test('a refusal is its one notice, and the turn stays', () => {
        const refusal = { press: 'notInRange', notices: [['Cannot Move', 'Too far away.']],
                          won: false, next: 1, units: [], changes: [] };
        assert.deepEqual(forecastLines(battle, refusal), [
            ['Refused with \u201cToo far away.\u201d (Cannot Move); Brannoc keeps the turn.',
             'refused']]);
        assert.equal(pressPhrase(battle, refusal), 'refused, Too far away.');
    });
    test('a press that hands the turn to a unit of the player names it', () => {
        const give = { press: 'give', notices: [], won: false, next: 2, units: [],
                       changes: [{ id: 2, before: figures(mira),
                                   after: figures(mira, { hp: 31 }) }] };
        assert.equal(forecastLines(battle, give).at(-1)[0],
                     "Ends Brannoc's turn; Mira's turn next.");
        assert.equal(pressPhrase(battle, give), 'Brannoc gives health: Mira 1 to 31 hit points');
    });
});

describe('what the live region says of a square', () => {
    const cases = [
        { name: 'the unit whose turn it is', at: [0, 10], press: null,
          said: 'Column 0, row 10: Brannoc, yours, 120 hit points, whose turn it is, on grass' },
        { name: 'one hit point, in the singular', at: [1, 11], press: null,
          said: 'Column 1, row 11: Mira, yours, 1 hit point, on grass' },
        { name: 'a lit square with what a press does', at: [1, 10],
          press: { press: 'move', changes: [], notices: [] },
          said: 'Column 1, row 10: grass, lit: Brannoc can move here' },
        { name: 'the enemy on its tree', at: [1, 9], press: attack,
          said: 'Column 1, row 9: Raider #2, computer, 70 hit points, on tree: Brannoc attacks: ' +
                'Raider #2 70 to 10 hit points, pushed to column 1, row 8' },
    ];
    for (const c of cases) {
        test(c.name, () => assert.equal(squareSentence(battle, ground, ...c.at, c.press), c.said));
    }
    test('the turn, and no "whose turn" once the battle is over', () => {
        assert.equal(turnLine(battle), "Brannoc's turn, 120 hit points");
        assert.equal(squareSentence({ ...battle, ended: true }, ground, 0, 10, null),
                     'Column 0, row 10: Brannoc, yours, 120 hit points, on grass');
    });
});

describe("what the page says of the computer's reply", () => {
    // A second raider, whose turn comes after the first's.
    const two = { ...battle, units: [...battle.units, unit(4, 'Raider #3', false, 5, 5, 70)] };
    const move = { press: 'move', notices: [], won: false, next: 3, units: [{ id: 1, hp: 120,
        x: 0, y: 9 }], changes: [{ id: 1, before: figures(brannoc),
                                   after: figures(brannoc, { y: 9, movement: 0, moves: 0 }) }],
        struckBy: [] };
    const turn = (id, walk, target = null, targetHp = null) => ({ id, walk, target, targetHp });
    const reply = (turns, more = {}) =>
        ({ notices: [], units: [], turns, won: false, lost: false, next: 2, ...more });

    test('each turn that walks or strikes, in order, with the hit points it leaves, then whose ' +
         'turn comes', () => {
        const r = reply([turn(3, [[1, 8], [0, 8]], 1, [120, 75]), turn(4, []),
                         turn(4, [[4, 5]]), turn(3, [], 2, [1, -59])]);
        assert.deepEqual(replyLines(two, r), [
            'Raider #2 walks to column 0, row 8 and attacks Brannoc: 120 \u2192 75.',
            'Raider #3 walks to column 4, row 5.',
            'Raider #2 attacks Mira: 1 \u2192 -59, and Mira falls.',
            "Mira's turn next.",
        ]);
        assert.equal(replyPhrase(two, r), 'Then: Raider #2 walks to column 0, row 8 and attacks ' +
                     'Brannoc, 120 to 75 hit points. Raider #3 walks to column 4, row 5. Raider ' +
                     "#2 attacks Mira, 1 to -59 hit points, and Mira falls. Mira's turn next.");
    });
    test('turns where nobody moves or strikes, the battle lost, and no turns at all', () => {
        assert.deepEqual(replyLines(two, reply([turn(3, []), turn(4, [])])),
                         ["The computer's units stay where they are.", "Mira's turn next."]);
        assert.deepEqual(replyLines(two, reply([turn(3, [], 1, [20, -30])],
                                               { lost: true, next: null })),
                         ['Raider #2 attacks Brannoc: 20 \u2192 -30, and Brannoc falls.',
                          'You lose the battle.']);
        // A press that hands the turn to a unit of the player's, or keeps it: no computer's turn.
        assert.deepEqual(replyLines(two, reply([])), []);
        assert.equal(replyPhrase(two, reply([])), '');
    });
    test('the forecast says where the unit ends in reach of a computer-side unit that will ' +
         'strike it, whether or not the reply is shown', () => {
        const struck = { ...move, struckBy: [3] };
        assert.equal(forecastLines(two, struck)[0][0],
                     'Brannoc moves here, and ends in reach of the Raider #2.');
        assert.equal(squareSentence(two, ground, 0, 9, { ...move, struckBy: [4, 3] }),
                     'Column 0, row 9: grass, lit: Brannoc can move here, and ends in reach of ' +
                     'the Raider #3 and the Raider #2');
        assert.equal(forecastLines(two, move)[0][0], 'Brannoc moves here.');
        assert.equal(squareSentence(two, ground, 0, 9, move),
                     'Column 0, row 9: grass, lit: Brannoc can move here');
        assert.equal(forecastLines(two, { ...attack, struckBy: [3] })[0][0],
                     'Brannoc attacks, and ends in reach of the Raider #2.');
        // Said of an attack, whose words end on the unit it strikes, the warning names the unit.
        assert.equal(squareSentence(two, ground, 1, 9, { ...attack, struckBy: [4] }),
                     'Column 1, row 9: Raider #2, computer, 70 hit points, on tree: Brannoc ' +
                     'attacks: Raider #2 70 to 10 hit points, pushed to column 1, row 8, and ' +
                     'Brannoc ends in reach of the Raider #3');
    });
});

test('the lines of the panels, the end, the replay and a failure', () => {
    assert.equal(groundLine(ground, 1, 9),
                 'Column 1, row 9: tree: a blow into or out of it \u00d70.75.');
    assert.equal(groundLine(ground, 0, 0), 'Column 0, row 0: grass.');
    assert.equal(groundLine(ground, 2, 2), 'Column 2, row 2: water, where no unit may stand.');
    assert.equal(noticeLine('Battle Ensues!', 'A blow.'), 'Battle Ensues! A blow.');
    assert.equal(noticeLine('Player Name', 'Brannoc'), 'Player Name: Brannoc');
    assert.deepEqual([endLine({ players: 3, enemies: 0 }), endLine({ players: 0, enemies: 2 }),
                      endLine({ players: 1, enemies: 1 })],
                     ['You won: all eight computer-side units are defeated.',
                      'You lost: all five of your units have fallen.', 'The battle is over.']);
    const exit = { kind: 'exit', x: 0, y: 0, unit: 1, target: 0, forecast: null };
    assert.equal(replayPlace(battle, 0, 45, { command: null, ended: false }),
                 'The battle as it begins; 45 commands follow.');
    assert.equal(replayPlace(battle, 45, 45, { command: exit, ended: true }),
                 'Command 45 of 45: File > Exit, answered Yes. The battle is over.');
    const wait = { press: 'wait', notices: [], won: false, next: 2, units: [], changes: [] };
    assert.equal(replayPlace(battle, 3, 45, { command: { kind: 'left', x: 0, y: 10, unit: 1,
                                                          target: 1, forecast: wait },
                                               ended: false }),
                 'Command 3 of 45: Brannoc waits.');
    assert.equal(failure(new TypeError('Failed to fetch')),
                 'the file vellumgard.wasm did not arrive');
    assert.equal(failure(new Error('RuntimeError: Aborted(out of memory).')), 'out of memory');
    assert.equal(failure('no tiles.'), 'no tiles');
});

// Every kind of command of a record, as the battle had it.
test('a command in the words of the battle', () => {
    const press = (x, y, target, forecast) =>
        ({ kind: 'left', x, y, unit: 1, target, forecast: { ...forecast, notices: [],
                                                             units: [], won: false, next: 2 } });
    const gift = { press: 'give', changes: [
        { id: 2, before: figures(mira), after: figures(mira, { hp: 31 }) },
        { id: 1, before: figures(brannoc), after: figures(brannoc, { hp: 90 }) }] };
    const cases = [
        [press(0, 10, 1, { press: 'wait', changes: [] }), 'Brannoc waits.'],
        [press(1, 10, 0, { press: 'move', changes: [] }), 'Brannoc moves to column 1, row 10.'],
        [press(0, 9, 0, { press: 'moveEngaged', changes: [] }),
         'Brannoc moves to column 0, row 9.'],
        [press(1, 11, 2, gift), 'Brannoc gives Mira 30 hit points.'],
        [press(1, 11, 2, { press: 'pass', changes: [] }),
         'Brannoc cannot give health to Mira, and the turn passes.'],
        [press(1, 9, 3, { press: 'attack', changes: attack.changes }),
         'Brannoc attacks Raider #2.'],
        [{ ...press(5, 5, 0, { press: 'notInRange', changes: [] }),
           forecast: { press: 'notInRange', notices: [['NO', 'Out of range']], won: false,
                       next: 1, units: [], changes: [] } },
         'Brannoc\'s press on column 5, row 5 is refused: \u201cOut of range\u201d.'],
        [{ kind: 'right', x: 1, y: 9, unit: 1, target: 3, forecast: null },
         'Information on Raider #2.'],
        [{ kind: 'right', x: 4, y: 4, unit: 1, target: 0, forecast: null },
         'A right press on column 4, row 4.'],
        [{ kind: 'exit', x: 0, y: 0, unit: 1, target: 0, forecast: null },
         'File > Exit, answered Yes.'],
    ];
    for (const [command, sentence] of cases) {
        assert.equal(commandSentence(battle, command), sentence, JSON.stringify(command));
    }
});

describe("the fit's arithmetic", () => {
    test('a large screen: whole device pixels per board pixel, the panels beside', () => {
        assert.equal(boardSide(1500, 1, 720, 12), 1440);
        assert.equal(boardSide(1000, 2, 720, 12), 1440);  // 720 CSS pixels on a 2x screen
        const large = { width: 2000, height: 1500, ratio: 1, boardPixels: 720, squares: 12 };
        assert.deepEqual(layout(large),
                         { beside: true, device: 1440, side: 1440, panelWidth: 440 });
    });
    test('a phone: the width filled, the panels below', () => {
        const phone = { width: 390, height: 700, ratio: 3, boardPixels: 720, squares: 12 };
        assert.deepEqual(layout(phone),
                         { beside: false, device: 1170, side: 390, panelWidth: 240 });
    });
    test('at every size the board fits the window and the panels keep their widths', () => {
        for (const ratio of [1, 1.25, 1.5, 2, 3]) {
            for (let width = 320; width <= 2600; width += 97) {
                for (let height = 300; height <= 1700; height += 113) {
                    const fitted = layout({ width, height, ratio, boardPixels: 720, squares: 12 });
                    const at = JSON.stringify({ width, height, ratio, fitted });
                    assert.ok(fitted.side <= width &&
                              fitted.side <= Math.max(height, 12 / ratio), at);
                    assert.ok(Number.isInteger(fitted.device), at);
                    // Never smaller than the board with the panels below it, up to its own size.
                    const below = Math.min(width, height - 220, 720);
                    assert.ok(below <= 12 / ratio || fitted.side >= below - 1 / ratio, at);
                    // Larger than its own size only by whole device pixels per board pixel.
                    if (fitted.side > 720) {
                        assert.equal(fitted.device % 720, 0, at);
                    }
                    assert.ok(Number.isInteger(fitted.panelWidth) && fitted.panelWidth >= 240 &&
                              fitted.panelWidth <= 440, at);
                }
            }
        }
    });
    test('the corner on a whole device pixel, and presses clamped to the board', () => {
        for (const ratio of [1, 1.25, 1.5, 2.625]) {
            for (const v of [0, 7.3, 100.5, 333.333]) {
                const moved = offWhole(v, ratio);
                assert.ok(moved >= 0 && moved < 1 / ratio, `${v} at ${ratio}`);
                const device = (v + moved) * ratio;
                assert.ok(Math.abs(device - Math.round(device)) < 0.02, `${v} at ${ratio}`);
            }
        }
        assert.deepEqual([-3, 0, 359.9, 360, 719.99, 720, 5000].map(o => toBoardPixel(o, 720, 720)),
                         [0, 0, 359, 360, 719, 719, 719]);
        assert.equal(toBoardPixel(1080, 1440, 720), 540);
    });
});

describe("the record's link", () => {
    test('made from the page\'s address, whatever its query and hash, and read back', () => {
        const record = 'v1.0.0~1~AbC-_.x';
        for (const page of ['https://host/games/vg/', 'https://host/games/vg/index.html?x=1#old',
                            'http://127.0.0.1:8000/index.html#record=older']) {
            const link = shareLink(page, record);
            assert.equal(link, (page.startsWith('http:') ? 'http://127.0.0.1:8000' :
                                'https://host/games/vg') + '/index.html#record=' + record);
            assert.equal(linkedText(new URL(link).hash), record);
        }
    });
    test('an address without a record, an escaped one, one that does not unescape', () => {
        assert.equal(linkedText(''), null);
        assert.equal(linkedText('#other=1'), null);
        assert.equal(linkedText('#record='), '');
        assert.equal(linkedText('#record=a%7Eb'), 'a~b');
        assert.equal(linkedText('#record=50%'), '50%');
    });
    test('a text far longer than any battle is refused before the module reads it', () => {
        assert.equal(tooLong('x'.repeat(longestRecord)), null);
        assert.equal(tooLong('x'.repeat(longestRecord + 1)),
                     `The record has ${longestRecord + 1} characters, far more than any ` +
                     `battle's (at most ${longestRecord} are read).`);
    });
});

// The guide on the page is the documentation's "How to play" for the web package, word for word:
// the text between the marks the web package's README.txt is made from.
test("the page's guide says what the documentation's does", () => {
    const read = name => readFileSync(new URL(name, import.meta.url), 'utf8');
    const flowing = text => text.replace(/\s+/g, ' ').trim();
    const docs = read('../../docs/how-to-play.md');
    const part = /<!-- web README\.txt 2 -->\n## (.*)\n([^]*?)<!-- \/web README\.txt -->/
        .exec(docs);
    assert.ok(part, 'the guide\'s part in docs/how-to-play.md');
    const html = read('../site/index.html');
    const heading = /<h2 id="guide-heading">([^<]*)<\/h2>/.exec(html)?.[1];
    const body = /<div class="guide-text"[^>]*>([^]*?)<\/div>/.exec(html)?.[1] ?? '';
    assert.equal(heading, part[1]);
    const fromHtml = flowing(body.replace(/<[^>]+>/g, ' ').replace(/&amp;/g, '&'))
        .replace(/ ([.,:;)])/g, '$1');
    const fromDocs = flowing(part[2].replace(/\*\*/g, '').replace(/^- /gm, ''));
    assert.equal(fromHtml, fromDocs);
});

