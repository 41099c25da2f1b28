// The panels beside the board: whose turn it is, the turn order, and the square pointed at with
// what a left press there would do. All of it is read from the module (vg_battle, vg_board,
// vg_forecast), which answers from the rules' own state and commands: the page keeps no account of
// the rules of its own.
import * as glue from './glue.js';
import { drawLayer } from './layer.js';
import {
    currentHeading, forecastLines, groundLine, pacingLine, replyLines, sideName, unitById, unitOn,
} from './sentences.js';
import { state } from './state.js';

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));
const battleOver = byId('battle-over');
const battleOverLine = byId('battle-over-line');
const currentHeadingElement = byId('current-heading');
const currentFigures = byId('current-figures');
const status = byId('status');
const turnOrder = byId('turn-order');
const squareHint = byId('square-hint');
const squareInfo = byId('square-info');
const squareGround = byId('square-ground');
const squareUnit = byId('square-unit');
const squareUnitName = byId('square-unit-name');
const squareFigures = byId('square-figures');
const forecastBox = byId('forecast');
const forecastList = byId('forecast-lines');

let shownQueue = '';  // the queue the turn order shows

/**
 * Brings the layer and the panels up to date with the battle: before every dialog and pause, after
 * every command, and when a setting changes, wherever the browser next shows what the battle has
 * drawn.
 */
export function refresh() {
    if (!glue.started() || state.problem) {
        return;
    }
    state.battle = glue.battle();
    state.ground ??= glue.ground();
    state.forecast = state.hovered ? glue.forecast(state.hovered[0], state.hovered[1]) : null;
    state.reply = replyShown(state.hovered);
    drawLayer();
    showCurrent(state.battle);
    showOrder(state.battle);
    showSquare(state.battle);
}

/**
 * The square [column, row] that the square's panel, the forecast and the layer's outline are
 * about, or null: wherever the pointer, a finger or the keyboard's cursor rests.
 * @param {number[] | null} square
 */
export function restOn(square) {
    if (String(square) === String(state.hovered)) {
        return;
    }
    state.hovered = square;
    if (state.battle) {
        state.forecast = square ? glue.forecast(square[0], square[1]) : null;
        state.reply = replyShown(square);
        drawLayer();
        showSquare(state.battle);
    }
}

/**
 * The computer's reply to a left press on `square`, where the player shows it and a press there
 * has a forecast (none while a command runs or once the battle is over).
 * @param {number[] | null} square
 */
const replyShown = square =>
    state.showReply && square && state.forecast ? glue.reply(square[0], square[1]) : null;

/**
 * A unit's figures as the information box has them, Movement as moves in whole squares. The
 * figures are made once for each list and then only rewritten: the panels change with every
 * press, and making elements costs more than setting their text.
 * @param {HTMLElement} list
 * @param {import('./state.js').Unit} unit
 */
function fillFigures(list, unit) {
    const figures = [
        ['hp', 'HP', unit.hp], ['attack', 'Attack', unit.attack],
        ['defense', 'Defense', unit.defense], ['moves', 'Moves', unit.moves],
        ['charge', 'Charge', unit.charge],
        ['skill', 'Skill', unit.skill + (unit.gives ? ', gives health' : '')],
    ];
    if (list.childElementCount !== figures.length) {
        list.replaceChildren(...figures.map(([key, label]) => {
            const item = document.createElement('div');
            item.className = key === 'skill' ? 'figure wide' : 'figure';
            const term = document.createElement('dt');
            term.textContent = String(label);
            const detail = document.createElement('dd');
            detail.dataset.figure = String(key);
            item.append(term, detail);
            return item;
        }));
    }
    figures.forEach(([, , value], i) => {
        const detail = /** @type {Element} */ (list.children[i].lastElementChild);
        if (detail.textContent !== String(value)) {
            detail.textContent = String(value);
        }
    });
}

/** @param {import('./state.js').Battle} battle */
function showCurrent(battle) {
    const unit = unitById(battle, battle.current);
    currentHeadingElement.textContent =
        currentHeading(battle, battleOver.hidden ? null : battleOverLine.textContent);
    if (battle.ended) {
        delete currentHeadingElement.dataset.side;
    } else {
        currentHeadingElement.dataset.side = sideName(unit);
    }
    currentFigures.hidden = battle.ended;
    fillFigures(currentFigures, unit);
    currentFigures.dataset.unit = String(unit.id);
    const next = state.acting && unitById(battle, state.acting);
    status.hidden = !next;
    if (next) {
        status.textContent = pacingLine(next);
    }
}

/**
 * One entry for each place in the queue, made once; as the queue turns, the entries are
 * rewritten in place, which costs less than moving them.
 * @param {import('./state.js').Battle} battle
 */
function showOrder(battle) {
    const queue = String(battle.queue);
    if (queue === shownQueue) {
        return;
    }
    shownQueue = queue;
    while (turnOrder.childElementCount < battle.queue.length) {
        const item = document.createElement('li');
        const mark = document.createElement('span');
        mark.className = 'mark';
        mark.setAttribute('aria-hidden', 'true');
        const side = document.createElement('span');
        side.className = 'side';
        item.append(mark, '', side);
        turnOrder.append(item);
    }
    while (turnOrder.childElementCount > battle.queue.length) {
        turnOrder.lastElementChild?.remove();
    }
    battle.queue.forEach((id, place) => {
        const unit = unitById(battle, id);
        const item = turnOrder.children[place];
        item.className = (unit.player ? 'player' : 'computer') + (place === 0 ? ' now' : '');
        /** @type {ChildNode} */ (item.firstChild).textContent = unit.player ? '\u25b2' : '\u25bc';
        item.childNodes[1].textContent = unit.name;
        /** @type {ChildNode} */ (item.lastChild).textContent =
            unit.player ? ' (yours)' : ' (computer)';
    });
}

/** @param {import('./state.js').Battle} battle */
function showSquare(battle) {
    const hovered = state.hovered;
    squareHint.hidden = Boolean(hovered);
    squareInfo.hidden = !hovered;
    if (!hovered || !state.ground) {
        return;
    }
    const [column, row] = hovered;
    squareGround.textContent = groundLine(state.ground, column, row);
    const unit = unitOn(battle, column, row);
    squareUnit.hidden = !unit;
    if (unit) {
        squareUnitName.textContent = `${unit.name} (${sideName(unit)})`;
        squareUnitName.dataset.side = sideName(unit);
        fillFigures(squareFigures, unit);
        squareFigures.dataset.unit = String(unit.id);
    }
    const forecast = state.forecast;
    forecastBox.hidden = !forecast;
    if (forecast) {
        const lines = [...forecastLines(battle, forecast, state.ground),
                       ...thenLines(battle, state.reply)];
        forecastList.replaceChildren(...lines.map(([text, kind, caption]) => {
            const item = document.createElement('li');
            if (caption) {
                const head = document.createElement('span');
                head.className = 'caption';
                head.textContent = caption;
                item.append(head, ' ');
            }
            item.append(text);
            if (kind) {
                item.className = kind;
            }
            return item;
        }));
    }
}

/**
 * The forecast's lines that follow it where the player shows the computer's reply: its turns, one
 * "Then:" line each.
 * @param {import('./state.js').Battle} battle
 * @param {import('./state.js').Reply | null} reply
 * @returns {[string, string, string][]}
 */
const thenLines = (battle, reply) =>
    reply ? replyLines(battle, reply).map(text => [text, 'then', 'Then:']) : [];
