// What the page says, in words: the panels, the live region, take back and the replay. Pure
// functions of the battle's JSON as the module answers it, so that a test imports them as they are.
import { squares } from './state.js';

/** @typedef {import('./state.js').Battle} Battle */
/** @typedef {import('./state.js').Ground} Ground */
/** @typedef {import('./state.js').Forecast} Forecast */
/** @typedef {import('./state.js').Reply} Reply */
/** @typedef {import('./state.js').Unit} Unit */
/** @typedef {import('../../module/BattleJson.js').ShownCommand} ShownCommand */

/** @type {(battle: Battle, id: number) => Unit} */
export const unitById = (battle, id) => battle.units[id - 1];

/** @type {(battle: Battle, column: number, row: number) => Unit | null} */
export const unitOn = (battle, column, row) =>
    battle.units.find(u => u.alive && u.x === column && u.y === row) ?? null;

/** @type {(unit: Unit) => string} */
export const sideName = unit => unit.player ? 'yours' : 'computer';

const refusals = ['notInRange', 'cannotMove', 'enemyOutOfReach'];

/** Whether a forecast's press is refused by the rules. @type {(press?: string) => boolean} */
export const refused = press => refusals.includes(press ?? '');

/** @type {(hp: number) => string} */
export const hitPoints = hp => `${hp} hit point${hp === 1 ? '' : 's'}`;

/**
 * A notice as one line: its caption, then its text.
 * @type {(caption: string, text: string) => string}
 */
export const noticeLine = (caption, text) =>
    /[!?.:]$/.test(caption) ? `${caption} ${text}` : `${caption}: ${text}`;

/** "Brannoc's turn, 120 hit points". @param {Battle} battle */
export function turnLine(battle) {
    const unit = unitById(battle, battle.current);
    return `${unit.name}'s turn, ${hitPoints(unit.hp)}`;
}

/**
 * The current unit's panel heading; `overLine` is the battle-over line where it is shown.
 * @param {Battle} battle
 * @param {string | null} overLine
 */
export function currentHeading(battle, overLine) {
    const unit = unitById(battle, battle.current);
    if (battle.ended) {
        return overLine ?? 'The battle is over';
    }
    return unit.player ? `${unit.name}'s turn` : `The computer's turn: ${unit.name}`;
}

/** The status line while the computer's turns are paced. @param {Unit} next */
export const pacingLine = next => `${next.name} acts next. Press the board or any key to play ` +
    'the computer\'s turns at once.';

/** How the battle ended. @param {{ players: number, enemies: number }} battle */
export const endLine = ({ players, enemies }) =>
    enemies === 0 ? 'You won: all eight computer-side units are defeated.' :
    players === 0 ? 'You lost: all five of your units have fallen.' :
    'The battle is over.';

/**
 * The square's panel's line of ground.
 * @param {Ground} ground
 * @param {number} column
 * @param {number} row
 */
export function groundLine(ground, column, row) {
    const kind = ground.kinds[ground.terrain[column * squares + row]];
    const passable = ground.passable[column * squares + row];
    const effect = !passable ? ', where no unit may stand' : kind.factor !== 1 ?
        `: a blow into or out of it \u00d7${kind.factor}` : '';
    return `Column ${column}, row ${row}: ${kind.name.toLowerCase()}${effect}.`;
}

/**
 * What an attack's numbers leave out, in words: a Push Back that could not push, and what stopped
 * it, and a counter-attack that left the attacker its last hit point. `ground` names the ground
 * that blocked a push, where it is known.
 * @param {Battle} battle
 * @param {Forecast} f
 * @param {Ground | null} ground
 * @returns {string[]}
 */
export function attackNotes(battle, f, ground) {
    /** @type {string[]} */
    const notes = [];
    const pushed = f.pushBlocked;
    if (pushed) {
        const { id, extra, x, y } = pushed;
        const onBoard = x >= 0 && y >= 0 && x < squares && y < squares;
        const there = onBoard ? unitOn(battle, x, y) : null;
        const what = !onBoard ? "the board's edge" : there ? there.name :
            ground ? `the ${ground.kinds[ground.terrain[x * squares + y]].name.toLowerCase()}` :
            `column ${x}, row ${y}`;
        notes.push(`Push Back: ${unitById(battle, id).name} cannot be pushed, with ${what} ` +
                   `behind, and takes ${extra} more damage.`);
    }
    const floor = f.counterFloor;
    if (floor) {
        notes.push(`The counter-attack of ${floor.counter} leaves ` +
                   `${unitById(battle, floor.id).name} 1 hit point: it never takes a unit ` +
                   'below 1.');
    }
    return notes;
}

/**
 * The forecast in words: what the press is, the notices it would show, what their numbers leave
 * out, every unit's figures before and after, and whose turn follows. [text, class, caption] for
 * each line.
 * @param {Battle} battle
 * @param {Forecast} f
 * @param {Ground | null} [ground]
 * @returns {[string, string | null, string?][]}
 */
export function forecastLines(battle, f, ground = null) {
    const me = unitById(battle, battle.current);
    /** @type {[string, string | null, string?][]} */
    const lines = [];
    const kept = f.next === battle.current;
    if (refused(f.press)) {
        const [caption, text] = f.notices[0];
        lines.push([`Refused with \u201c${text}\u201d (${caption}); ${me.name} keeps the turn.`,
                    'refused']);
        return lines;
    }
    /** @type {Record<string, string>} */
    const summaries = {
        wait: `${me.name} waits.`,
        move: `${me.name} moves here.`,
        moveEngaged: `${me.name} moves here, next to an enemy, and keeps the turn, but can ` +
            'then only attack, give or wait.',
        give: `${me.name} gives health.`,
        pass: `${me.name} cannot give health: nothing happens.`,
        attack: `${me.name} attacks.`,
    };
    lines.push([withReachWarning(summaries[f.press].replace(/\.$/, ''), battle, f) + '.', null]);
    for (const [caption, text] of f.notices) {
        lines.push([text, 'notice', caption]);
    }
    for (const note of attackNotes(battle, f, ground)) {
        lines.push([note, 'note']);
    }
    for (const { id, before, after } of f.changes) {
        /** @type {string[]} */
        const parts = [];
        /** @param {string} label @param {'hp' | 'attack' | 'defense' | 'charge'} key */
        const was = (label, key) => {
            if (before[key] !== after[key]) {
                parts.push(`${label} ${before[key]} \u2192 ${after[key]}`);
            }
        };
        was('HP', 'hp');
        if (after.hp <= 0 && before.hp > 0) {
            parts.push('falls');
        }
        if ((before.x !== after.x || before.y !== after.y) && f.press === 'attack') {
            parts.push(`pushed to column ${after.x}, row ${after.y}`);
        }
        was('Attack', 'attack');
        was('Defense', 'defense');
        if (before.movement !== after.movement) {
            parts.push(`Movement ${before.movement} \u2192 ${after.movement} (moves ` +
                       `${before.moves} \u2192 ${after.moves})`);
        }
        was('Charge', 'charge');
        if (parts.length) {
            lines.push([`${unitById(battle, id).name}: ${parts.join(', ')}`, 'change']);
        }
    }
    if (f.won) {
        lines.push(['You win the battle.', 'end']);
    } else if (!kept) {
        const next = unitById(battle, f.next);
        lines.push([`Ends ${me.name}'s turn; ${next.player ? `${next.name}'s turn next` :
            'the computer\'s turns follow'}.`, 'end']);
    }
    return lines;
}

/**
 * What a left press would do, from the forecast, as the live region says it.
 * @param {Battle} battle
 * @param {Forecast} f
 * @param {Ground | null} [ground]
 */
export function pressPhrase(battle, f, ground = null) {
    const me = unitById(battle, battle.current).name;
    /** @param {number} id */
    const name = id => unitById(battle, id).name;
    // Each unit the press changes: its hit points before and after, its fall, its push.
    const outcome = f.changes.flatMap(({ id, before, after }) => {
        const hp = `${before.hp} to ${hitPoints(after.hp)}`;
        if (after.hp <= 0 && before.hp > 0) {
            return [`${name(id)} falls (${hp})`];
        }
        const parts = before.hp !== after.hp ? [hp] : [];
        if (f.press === 'attack' && (before.x !== after.x || before.y !== after.y)) {
            parts.push(`pushed to column ${after.x}, row ${after.y}`);
        }
        return parts.length ? [`${name(id)} ${parts.join(', ')}`] : [];
    });
    switch (f.press) {
    case 'wait': {
        const change = f.changes.find(c => c.id === battle.current);
        return `${me} waits, Charge ${change?.before.charge} to ${change?.after.charge}`;
    }
    case 'move':
        return `${me} can move here`;
    case 'moveEngaged':
        return `${me} can move here, next to an enemy, and keeps the turn`;
    case 'give':
        return `${me} gives health: ${outcome.join(', ')}`;
    case 'pass':
        return `ends ${me}'s turn`;
    case 'attack':
        return `${me} attacks: ${outcome.join(', ')}` + (f.won ? ', and wins the battle' : '') +
            attackNotes(battle, f, ground).map(note => '. ' + note.replace(/\.$/, '')).join('');
    default:  // a refusal: its one notice
        return `refused, ${f.notices[0][1]}`;
    }
}

/**
 * `text`, what a press does, and where it leaves the unit in reach of a computer-side unit that
 * will strike it in the computer's turns right after it, "and ends in reach of the Bad Guy
 * Leader": the forecast knows that much of them, whether or not the player shows their reply.
 * `named` names the unit, where `text` ends on another one.
 * @param {string} text
 * @param {Battle} battle
 * @param {Forecast} f
 * @param {boolean} [named]
 */
export function withReachWarning(text, battle, f, named = false) {
    const strikers = [...new Set(f.struckBy ?? [])].map(id => `the ${unitById(battle, id).name}`);
    const who = named ? `${unitById(battle, battle.current).name} ` : '';
    return strikers.length ? `${text}, and ${who}ends in reach of ${listed(strikers)}` : text;
}

/** "a", "a and b", "a, b and c". @param {string[]} items */
const listed = items => items.length < 2 ? items.join('') :
    `${items.slice(0, -1).join(', ')} and ${items.at(-1)}`;

/**
 * The computer's turns that follow a press, in the order they come, as the square's panel's
 * "Then:" lines: each computer-side unit that walks or strikes, then the battle lost, or whose
 * turn comes. None where the press hands the turn to no computer-side unit. `spoken` says hit
 * points as the live region does ("120 to 75 hit points"), in place of "120 → 75".
 * @param {Battle} battle
 * @param {Reply} reply
 * @param {{ spoken?: boolean }} [options]
 * @returns {string[]}
 */
export function replyLines(battle, reply, { spoken = false } = {}) {
    if (!reply.turns.length) {
        return [];
    }
    /** @param {number} id */
    const name = id => unitById(battle, id).name;
    const lines = reply.turns.flatMap(({ id, walk, target, targetHp }) => {
        const parts = [];
        const end = walk.at(-1);
        if (end) {
            parts.push(`walks to column ${end[0]}, row ${end[1]}`);
        }
        if (target !== null && targetHp) {
            const [before, after] = targetHp;
            const falls = after <= 0 && before > 0 ? `, and ${name(target)} falls` : '';
            parts.push(spoken ? `attacks ${name(target)}, ${before} to ${hitPoints(after)}${falls}` :
                `attacks ${name(target)}: ${before} \u2192 ${after}${falls}`);
        }
        return parts.length ? [`${name(id)} ${parts.join(' and ')}.`] : [];
    });
    if (!lines.length) {
        lines.push('The computer\'s units stay where they are.');
    }
    if (reply.lost) {
        lines.push('You lose the battle.');
    } else if (reply.next !== null) {
        lines.push(`${name(reply.next)}'s turn next.`);
    }
    return lines;
}

/**
 * The computer's reply as the live region says it after the square's sentence: "Then: Bad Guy
 * Leader walks to column 6, row 7 and attacks Brannoc, 120 to 75 hit points. Ulmi's turn next.",
 * or '' where no computer-side turn follows.
 * @param {Battle} battle
 * @param {Reply} reply
 */
export function replyPhrase(battle, reply) {
    const lines = replyLines(battle, reply, { spoken: true });
    return lines.length ? `Then: ${lines.join(' ')}` : '';
}

/**
 * "Column 4, row 10: grass, lit: Brannoc can move here"; `press` is the forecast of a left press
 * there, or null where none is to be said.
 * @param {Battle} battle
 * @param {Ground} ground
 * @param {number} x
 * @param {number} y
 * @param {Forecast | null} press
 */
export function squareSentence(battle, ground, x, y, press) {
    const kind = ground.kinds[ground.terrain[x * squares + y]].name.toLowerCase();
    const unit = unitOn(battle, x, y);
    let text = `Column ${x}, row ${y}: `;
    if (unit) {
        const now = !battle.ended && unit.id === battle.current ? ', whose turn it is' : '';
        text += `${unit.name}, ${sideName(unit)}, ${hitPoints(unit.hp)}${now}, on ${kind}`;
    } else {
        text += kind;
    }
    if (battle.lit.some(([litX, litY]) => litX === x && litY === y)) {
        text += ', lit';
    }
    if (!press) {
        return text;
    }
    // The live region's words for an attack or a gift end on the units it changes.
    const named = press.press === 'attack' || press.press === 'give';
    return `${text}: ${withReachWarning(pressPhrase(battle, press, ground), battle, press, named)}`;
}

/**
 * A command of the record as the battle has it, a sentence: "Poldrum attacks Evil Guy #2.",
 * "Ulmi moves to column 3, row 7.", "Information on Evil Guy #4.". `battle` gives the names.
 * @param {Battle} battle
 * @param {ShownCommand} command
 */
export function commandSentence(battle, { kind, x, y, unit, target, forecast }) {
    if (kind === 'exit') {
        return 'File > Exit, answered Yes.';
    }
    const square = `column ${x}, row ${y}`;
    const on = target ? unitById(battle, target).name : '';
    if (kind === 'right') {
        return on ? `Information on ${on}.` : `A right press on ${square}.`;
    }
    if (!forecast) {
        return `A left press on ${square}.`;
    }
    const me = unitById(battle, unit).name;
    switch (forecast.press) {
    case 'wait':
        return `${me} waits.`;
    case 'move':
    case 'moveEngaged':
        return `${me} moves to ${square}.`;
    case 'give': {
        const given = forecast.changes.find(c => c.id === target);
        const hp = given ? given.after.hp - given.before.hp : 0;
        return `${me} gives ${on} ${hitPoints(hp)}.`;
    }
    case 'pass':
        return `${me} cannot give health to ${on}, and the turn passes.`;
    case 'attack':
        return `${me} attacks ${on}.`;
    default:  // a refusal: its one notice
        return `${me}'s press on ${square} is refused: ` +
            `\u201c${forecast.notices[0]?.[1] ?? ''}\u201d.`;
    }
}

/**
 * Where a replay stands: its set-up, or its command `shown` of `commands`.
 * @param {Battle} battle
 * @param {number} shown
 * @param {number} commands
 * @param {{ command: ShownCommand | null, ended: boolean }} step the command shown (null at the
 *   set-up)
 */
export const replayPlace = (battle, shown, commands, step) => shown === 0 || !step.command ?
    `The battle as it begins; ${commands} commands follow.` :
    `Command ${shown} of ${commands}: ${commandSentence(battle, step.command)}` +
    (step.ended ? ' The battle is over.' : '');

/**
 * Why the module could not be loaded or stopped, as the end of a sentence.
 * @param {unknown} reason
 */
export function failure(reason) {
    const text = reason instanceof Error ? reason.message : String(reason);
    if (reason instanceof TypeError && /fetch|network|load failed/i.test(text)) {
        return 'the file vellumgard.wasm did not arrive';  // the browser's words for it vary
    }
    return text.replace(/^(?:RuntimeError: )?Aborted\((.*)\)\.?$/s, '$1').replace(/\.$/, '');
}
