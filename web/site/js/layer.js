// The layer: a canvas over the board that takes no presses, and shows what the board's own picture
// does not: the enemy reach, the computer's trails, the square pointed at and what a press there
// would do, the keyboard's cursor, the unit about to act, and every unit's hit points. The board's
// canvas keeps exactly the pictures the battle puts on it.
// Nothing here is told by hue alone, for the players who do not see red against green and for a
// screen in grey: the reach is hatched, each mark has a dark band under it and a shape of its own
// (an attack a cross, a gift a plus, a refusal a dashed outline), and each unit its side's
// triangle in its corner (▲ the player's, ▼ the computer's), as the turn order shows them.
import * as glue from './glue.js';
import { refused, unitById, unitOn } from './sentences.js';
import { squares, state } from './state.js';

const layer = /** @type {HTMLCanvasElement} */ (document.getElementById('layer'));
const layerContext = /** @type {CanvasRenderingContext2D} */ (layer.getContext('2d'));
const area = /** @type {HTMLElement} */ (document.getElementById('board-area'));

const colours = {
    reach: 'rgba(235, 45, 30, 0.2)', reachEdge: 'rgba(255, 80, 60, 0.95)',
    hatchDark: 'rgba(0, 0, 0, 0.75)', hatchLight: 'rgba(255, 235, 230, 0.85)',
    under: 'rgba(0, 0, 0, 0.8)',
    hover: '#ffffff', refused: 'rgba(255, 255, 255, 0.75)', attack: '#ffa090',
    give: '#86f090', acting: '#ffd23f', trail: 'rgba(255, 210, 63, 0.9)',
    playerLabel: 'rgba(18, 42, 96, 0.88)', computerLabel: 'rgba(112, 14, 14, 0.9)',
    changed: '#ffd23f', hint: '#35d7ff',
    reply: '#6fdcff', replyCasing: 'rgba(0, 24, 34, 0.9)', replyInk: '#00222e',
};

/**
 * The layer's squares in its own device pixels, edges rounded so that neighbours meet.
 * @typedef {{ side: number, line: number,
 *   box(column: number, row: number): { left: number, top: number, width: number, height: number },
 *   centre(column: number, row: number): number[] }} Geometry
 */

/** The layer's canvas, which the fit sizes. */
export const layerCanvas = layer;

/** Draws the layer again from the page's state. */
export function drawLayer() {
    layerContext.clearRect(0, 0, layer.width, layer.height);
    const battle = state.battle;
    if (!battle) {
        return;
    }
    const g = layerGeometry();
    drawReach(g, battle);
    drawTrails(g, battle);
    const reply = state.reply && replyPaths(battle, state.forecast, state.reply);
    if (reply) {
        drawReplyWalks(g, reply);
    }
    drawPointed(g);
    drawHint(g);
    drawCursor(g);
    drawActor(g, battle);
    drawLabels(g, battle);
    if (reply) {
        drawReplyHp(g, reply);
    }
}

/** @returns {Geometry} */
function layerGeometry() {
    const side = layer.width;
    /** @param {number} n */
    const edge = n => Math.round(n * side / squares);
    return {
        side,
        line: Math.max(2, Math.round(side / 360)),  // the width of every line drawn
        box(column, row) {
            const left = edge(column);
            const top = edge(row);
            return { left, top, width: edge(column + 1) - left, height: edge(row + 1) - top };
        },
        centre: (column, row) => [(edge(column) + edge(column + 1)) / 2,
                                  (edge(row) + edge(row + 1)) / 2],
    };
}

/**
 * The squares of the enemy reach to mark: a computer-side unit's own under the pointer, else
 * every computer-side unit's where the player shows them.
 * @param {import('./state.js').Battle} battle
 */
function reachShown(battle) {
    if (battle.ended) {
        return [];
    }
    const hovered = state.hovered;
    const under = hovered && unitOn(battle, hovered[0], hovered[1]);
    if (hovered && under && !under.player) {
        return glue.reach(hovered[0], hovered[1]);
    }
    if (!state.showReach) {
        return [];
    }
    return battle.units.filter(u => u.alive && !u.player).flatMap(u => glue.reach(u.x, u.y));
}

/**
 * The enemy reach: tinted and hatched squares inside the outline of the whole area. The hatch is
 * a dark stripe beside a light one, so that one of them stands out on every ground, in any
 * colour vision; the red tint is for those who see it.
 * @param {Geometry} g
 * @param {import('./state.js').Battle} battle
 */
function drawReach(g, battle) {
    const c = layerContext;
    const reach = new Set(reachShown(battle).map(([x, y]) => x * squares + y));
    if (!reach.size) {
        return;
    }
    /** @param {number} x @param {number} y */
    const inReach = (x, y) => x >= 0 && x < squares && y >= 0 && y < squares &&
        reach.has(x * squares + y);
    const area = new Path2D();
    const edge = new Path2D();
    const half = g.line / 2;
    for (const key of reach) {
        const [x, y] = [Math.floor(key / squares), key % squares];
        const { left, top, width, height } = g.box(x, y);
        area.rect(left, top, width, height);
        const [right, bottom] = [left + width, top + height];
        const sides = [
            [0, -1, left, top + half, right, top + half],
            [0, 1, left, bottom - half, right, bottom - half],
            [-1, 0, left + half, top, left + half, bottom],
            [1, 0, right - half, top, right - half, bottom],
        ];
        for (const [dx, dy, x0, y0, x1, y1] of sides) {
            if (!inReach(x + dx, y + dy)) {
                edge.moveTo(x0, y0);
                edge.lineTo(x1, y1);
            }
        }
    }
    c.fillStyle = colours.reach;
    c.fill(area);
    // Stripes from top left to bottom right across the whole area, so that they run on from
    // square to square.
    c.save();
    c.clip(area);
    const period = Math.max(4 * g.line, Math.round(g.side / squares / 4));
    const stripes = new Path2D();
    for (let at = -g.side; at < g.side; at += period) {
        stripes.moveTo(at, 0);
        stripes.lineTo(at + g.side, g.side);
    }
    c.lineWidth = g.line;
    c.strokeStyle = colours.hatchDark;
    c.stroke(stripes);
    c.translate(g.line * Math.SQRT2, 0);  // the light stripe beside the dark one, not on it
    c.strokeStyle = colours.hatchLight;
    c.stroke(stripes);
    c.restore();
    c.lineWidth = g.line * 2;
    c.strokeStyle = colours.under;
    c.stroke(edge);
    c.lineWidth = g.line;
    c.strokeStyle = colours.reachEdge;
    c.stroke(edge);
}

/**
 * Where the computer's units walked in the last press: a dotted trail from where each stood.
 * @param {Geometry} g
 * @param {import('./state.js').Battle} battle
 */
function drawTrails(g, battle) {
    if (!state.commandStart) {
        return;
    }
    const c = layerContext;
    c.strokeStyle = colours.trail;
    c.fillStyle = colours.trail;
    c.lineWidth = g.line;
    c.setLineDash([g.line * 2, g.line * 2]);
    for (const was of state.commandStart.units) {
        const now = unitById(battle, was.id);
        if (was.player || !was.alive || !now.alive || (was.x === now.x && was.y === now.y)) {
            continue;
        }
        const [x0, y0] = g.centre(was.x, was.y);
        const [x1, y1] = g.centre(now.x, now.y);
        c.beginPath();
        c.moveTo(x0, y0);
        c.lineTo(x1, y1);
        c.stroke();
        c.beginPath();
        c.arc(x0, y0, g.line * 2, 0, 2 * Math.PI);
        c.fill();
    }
    c.setLineDash([]);
}

/**
 * The square under the pointer, outlined in the colour of what a press there would do and marked
 * with its shape: a cross in the corner for an attack, a plus for a gift, the outline dashed for a
 * refusal; and the square a push would send the enemy to, dashed, with a dot at its middle. Every
 * line has a darker band under it, which shows it on light ground.
 * @param {Geometry} g
 */
function drawPointed(g) {
    const hovered = state.hovered;
    if (!hovered) {
        return;
    }
    const forecast = state.forecast;
    const c = layerContext;
    const kind = forecast?.press;
    const isRefused = refused(kind);
    const colour = kind === 'attack' ? colours.attack : kind === 'give' ? colours.give :
        isRefused ? colours.refused : colours.hover;
    const width = g.line * 1.5;
    const inset = width;  // the dark band's half width: the whole of it inside the square
    /**
     * A path drawn as a dark band with the mark's colour along its middle.
     * @param {Path2D} path
     * @param {string} ink
     * @param {number[]} dash
     */
    const draw = (path, ink, dash) => {
        c.setLineDash(dash);
        c.lineWidth = width * 2;
        c.strokeStyle = colours.under;
        c.stroke(path);
        c.lineWidth = width;
        c.strokeStyle = ink;
        c.stroke(path);
        c.setLineDash([]);
    };
    /** @param {{ left: number, top: number, width: number, height: number }} box */
    const outline = box => {
        const path = new Path2D();
        path.rect(box.left + inset, box.top + inset, box.width - 2 * inset,
                  box.height - 2 * inset);
        return path;
    };
    const dashes = [g.line * 3, g.line * 2];
    const box = g.box(hovered[0], hovered[1]);
    draw(outline(box), colour, isRefused ? dashes : []);
    if (kind === 'attack' || kind === 'give') {
        // In the top right corner: the labels take the top left and the bottom.
        const arm = Math.round(box.width * 0.11);
        const [x, y] = [box.left + box.width - inset - width - arm * 1.6,
                        box.top + inset + width + arm * 1.6];
        const sign = new Path2D();
        if (kind === 'attack') {
            sign.moveTo(x - arm, y - arm);
            sign.lineTo(x + arm, y + arm);
            sign.moveTo(x + arm, y - arm);
            sign.lineTo(x - arm, y + arm);
        } else {
            sign.moveTo(x - arm, y);
            sign.lineTo(x + arm, y);
            sign.moveTo(x, y - arm);
            sign.lineTo(x, y + arm);
        }
        draw(sign, colour, []);
    }
    for (const { before, after } of forecast?.changes ?? []) {
        const moved = before.x !== after.x || before.y !== after.y;
        const pointed = after.x === hovered[0] && after.y === hovered[1];  // a move's own
        if (moved && !pointed && after.x < squares && after.y < squares) {
            const to = g.box(after.x, after.y);
            draw(outline(to), colour, dashes);
            const [cx, cy] = g.centre(after.x, after.y);
            c.fillStyle = colours.under;
            c.beginPath();
            c.arc(cx, cy, width * 2, 0, 2 * Math.PI);
            c.fill();
            c.fillStyle = colour;
            c.beginPath();
            c.arc(cx, cy, width, 0, 2 * Math.PI);
            c.fill();
        }
    }
}

/**
 * The next press of the winning line the hint shows: a ring of its own colour, dashed on a dark
 * band, round the middle of its square, inside where the pointer's outline and the cursor's
 * bands fall.
 * @param {Geometry} g
 */
function drawHint(g) {
    const square = state.hintSquare;
    if (!square || state.replay) {
        return;
    }
    const c = layerContext;
    const { width } = g.box(square.x, square.y);
    const [x, y] = g.centre(square.x, square.y);
    c.beginPath();
    c.arc(x, y, width * 0.27, 0, 2 * Math.PI);
    c.lineWidth = g.line * 3.5;
    c.strokeStyle = 'rgba(0, 0, 0, 0.8)';
    c.stroke();
    c.lineWidth = g.line * 2;
    c.setLineDash([g.line * 3, g.line * 2]);
    c.strokeStyle = colours.hint;
    c.stroke();
    c.setLineDash([]);
}

/**
 * The keyboard's cursor, while the board is played by keyboard (the ring round the board shows
 * with it): a dark band and a light band inside the square, within the pointer's outline (which
 * tells by its colour what a press would do): one of the two stands out on any ground.
 * @param {Geometry} g
 */
function drawCursor(g) {
    const shown = state.keyboardEngaged && document.activeElement === area;
    area.classList.toggle('keyboard', shown);
    if (!shown) {
        return;
    }
    const c = layerContext;
    const band = Math.round(g.line * 1.5);
    const inset = Math.ceil(g.line * 1.5);
    const { left, top, width, height } = g.box(state.cursor.x, state.cursor.y);
    /** @param {number} offset @param {string} colour */
    const ring = (offset, colour) => {
        const x = left + offset;
        const y = top + offset;
        const w = width - 2 * offset;
        const h = height - 2 * offset;
        c.fillStyle = colour;
        c.fillRect(x, y, w, band);
        c.fillRect(x, y + h - band, w, band);
        c.fillRect(x, y + band, band, h - 2 * band);
        c.fillRect(x + w - band, y + band, band, h - 2 * band);
    };
    ring(inset, '#000');
    ring(inset + band, '#fff');
}

/**
 * The computer-side unit about to act, or acting: yellow corners round its square.
 * @param {Geometry} g
 * @param {import('./state.js').Battle} battle
 */
function drawActor(g, battle) {
    const current = unitById(battle, battle.current);
    const actor = state.acting ? unitById(battle, state.acting) :
        state.running && !current.player ? current : null;
    if (!actor?.alive) {
        return;
    }
    const c = layerContext;
    const { left, top, width, height } = g.box(actor.x, actor.y);
    const arm = Math.round(width * 0.3);
    const thick = g.line * 2;
    c.fillStyle = colours.acting;
    const corners = [[left, top, 1, 1], [left + width, top, -1, 1],
                     [left, top + height, 1, -1], [left + width, top + height, -1, -1]];
    for (const [x, y, dx, dy] of corners) {
        c.fillRect(Math.min(x, x + dx * arm), Math.min(y, y + dy * thick), arm, thick);
        c.fillRect(Math.min(x, x + dx * thick), Math.min(y, y + dy * arm), thick, arm);
    }
}

/**
 * Each living unit's hit points, its side's triangle, and a computer-side unit's number, small and
 * legible at every size. Where the forecast changes a unit's hit points, its label shows the
 * outcome.
 * @param {Geometry} g
 * @param {import('./state.js').Battle} battle
 */
function drawLabels(g, battle) {
    const font = Math.round(Math.max(8.5 * state.layerRatio, g.side / squares * 0.2));
    const tagFont = Math.round(font * 0.85);
    const hpAfter = new Map((state.forecast?.units ?? []).map(u => [u.id, u.hp]));
    for (const u of battle.units) {
        if (!u.alive) {
            continue;
        }
        const b = g.box(u.x, u.y);
        const fill = u.player ? colours.playerLabel : colours.computerLabel;
        const after = hpAfter.get(u.id);
        const changes = after !== undefined && after !== u.hp;
        const hp = label(changes ? `${u.hp}\u2192${after}` : String(u.hp), font, fill,
                         changes ? colours.changed : '#fff', null);
        layerContext.drawImage(hp, Math.round(b.left + (b.width - hp.width) / 2),
                               b.top + b.height - hp.height - 1);
        // The side's triangle in the corner, where the hit points, which may grow into the
        // forecast's outcome, leave it the room; with a computer-side unit's number after it.
        const number = !u.player && /#(\d+)$/.exec(u.name);
        layerContext.drawImage(label(number ? '#' + number[1] : '', tagFont, fill, '#fff',
                                     u.player ? 'up' : 'down'), b.left + 1, b.top + 1);
    }
}

/**
 * The computer's reply as the layer draws it: each turn's walk from the square the unit stands on
 * once the player's command is done (a push may have moved it), and the square of the unit it
 * strikes; each unit whose hit points the computer's turns change, with those the player's command
 * leaves it and those the reply does, on the square it ends on.
 * @typedef {{ walks: { path: number[][], strikes: number[] | null }[],
 *   hp: { square: number[], before: number, after: number }[] }} ReplyPaths
 */

/**
 * @param {import('./state.js').Battle} battle
 * @param {import('./state.js').Forecast | null} forecast
 * @param {import('./state.js').Reply} reply
 * @returns {ReplyPaths}
 */
function replyPaths(battle, forecast, reply) {
    /** @type {Map<number, { square: number[], hp: number }>} */
    const now = new Map(battle.units.map(u => [u.id, { square: [u.x, u.y], hp: u.hp }]));
    for (const u of forecast?.units ?? []) {
        now.set(u.id, { square: [u.x, u.y], hp: u.hp });
    }
    const commanded = new Map([...now].map(([id, { hp }]) => [id, hp]));
    const walks = reply.turns.map(({ id, walk, target }) => {
        const unit = /** @type {{ square: number[] }} */ (now.get(id));
        const path = [unit.square, ...walk];
        unit.square = path[path.length - 1];
        return { path, strikes: target === null ? null : now.get(target)?.square ?? null };
    });
    const hp = reply.units.flatMap(({ id, hp: after, x, y }) => {
        const before = commanded.get(id) ?? after;
        const onBoard = x >= 0 && x < squares && y >= 0 && y < squares;
        const square = onBoard ? [x, y] : now.get(id)?.square ?? [x, y];
        return before === after ? [] : [{ square, before, after }];
    });
    return { walks, hp };
}

/**
 * Each computer-side unit's walk in the reply, dashed from where it stands as the paced turns'
 * trails are, but from a ring to an arrowhead, in a colour of its own over a dark casing; and its
 * blow, a solid arrow up to the square of the unit it strikes.
 * @param {Geometry} g
 * @param {ReplyPaths} reply
 */
function drawReplyWalks(g, reply) {
    const c = layerContext;
    c.lineJoin = 'round';
    c.lineCap = 'round';
    /** @param {number[][]} points @param {number} width @param {number[]} dash */
    const line = (points, width, dash) => {
        const trace = () => {
            c.beginPath();
            points.forEach(([x, y], i) => (i ? c.lineTo(x, y) : c.moveTo(x, y)));
            c.stroke();
        };
        c.strokeStyle = colours.replyCasing;
        c.lineWidth = width * 2.2;
        trace();
        c.strokeStyle = colours.reply;
        c.lineWidth = width;
        c.setLineDash(dash);
        trace();
        c.setLineDash([]);
    };
    /** @param {number[]} from @param {number[]} tip @param {number} size */
    const head = ([x0, y0], [x1, y1], size) => {
        const length = Math.hypot(x1 - x0, y1 - y0) || 1;
        const [dx, dy] = [(x1 - x0) / length, (y1 - y0) / length];
        c.beginPath();
        c.moveTo(x1 + dx * size, y1 + dy * size);
        c.lineTo(x1 - dy * size * 0.8, y1 + dx * size * 0.8);
        c.lineTo(x1 + dy * size * 0.8, y1 - dx * size * 0.8);
        c.closePath();
        c.fillStyle = colours.reply;
        c.strokeStyle = colours.replyCasing;
        c.lineWidth = g.line;
        c.fill();
        c.stroke();
    };
    const size = Math.max(g.line * 3, g.side / squares * 0.12);  // of an arrowhead
    const walks = reply.walks.map(({ path, strikes }) => {
        const points = path.map(([x, y]) => g.centre(x, y));
        // A blow: from beyond the ring of the striker's square, its arrowhead's tip at the edge of
        // the struck one's, whose label it leaves clear.
        const [x0, y0] = points[points.length - 1];
        const [x1, y1] = strikes ? g.centre(strikes[0], strikes[1]) : [x0, y0];
        const tip = 0.5 - size * 1.3 / (Math.hypot(x1 - x0, y1 - y0) || 1);
        const blow = strikes && [[x0 + (x1 - x0) * 0.2, y0 + (y1 - y0) * 0.2],
                                 [x0 + (x1 - x0) * tip, y0 + (y1 - y0) * tip]];
        return { points, blow };
    });
    // Walks that follow one another down a column share its squares: every line first, then the
    // rings and arrowheads over them all, so that each walk shows where it begins and ends.
    for (const { points, blow } of walks) {
        if (points.length > 1) {
            line(points, g.line * 1.5, [g.line * 3, g.line * 2]);
        }
        if (blow) {
            line(blow, g.line * 2.5, []);
        }
    }
    for (const { points, blow } of walks) {
        if (points.length > 1) {
            const [x0, y0] = points[0];
            c.beginPath();
            c.arc(x0, y0, size * 0.8, 0, 2 * Math.PI);
            c.lineWidth = g.line * 1.5;
            c.strokeStyle = colours.replyCasing;
            c.stroke();
            c.lineWidth = g.line;
            c.strokeStyle = colours.reply;
            c.stroke();
            head(points[points.length - 2], points[points.length - 1], size);
        }
        if (blow) {
            head(blow[0], blow[1], size * 1.3);
        }
    }
    c.lineJoin = 'miter';
    c.lineCap = 'butt';
}

/**
 * The hit points the reply leaves each unit it changes with, on a light label at the top of the
 * square it ends on (the forecast's own are dark, at the bottom).
 * @param {Geometry} g
 * @param {ReplyPaths} reply
 */
function drawReplyHp(g, reply) {
    const font = Math.round(Math.max(8.5 * state.layerRatio, g.side / squares * 0.2));
    for (const { square, before, after } of reply.hp) {
        const b = g.box(square[0], square[1]);
        const hp = label(`${before}\u2192${after}`, font, colours.reply, colours.replyInk, null);
        layerContext.drawImage(hp, b.left + b.width - hp.width - 1, b.top + 1);
    }
}

/** @type {Map<string, HTMLCanvasElement>} label pictures by size, colours and text */
const labels = new Map();

/**
 * A label's picture, drawn once and kept: setting a font and drawing text cost far more than
 * copying the few pixels they make. The hit points a battle shows are few enough to keep all.
 * `side` puts the side's triangle before the text: 'up' the player's, 'down' the computer's.
 * @param {string} text
 * @param {number} size
 * @param {string} fill
 * @param {string} ink
 * @param {'up' | 'down' | null} side
 */
function label(text, size, fill, ink, side) {
    const key = `${size} ${fill} ${ink} ${side} ${text}`;
    let picture = labels.get(key);
    if (!picture) {
        picture = document.createElement('canvas');
        const c = /** @type {CanvasRenderingContext2D} */ (picture.getContext('2d'));
        const font = `bold ${size}px "DejaVu Sans", "Segoe UI", Tahoma, sans-serif`;
        c.font = font;
        const pad = Math.round(size * 0.25);
        const mark = side ? Math.round(size * 0.7) : 0;  // the triangle's width
        const gap = side && text ? Math.round(size * 0.15) : 0;
        const textWidth = Math.ceil(c.measureText(text).width);
        picture.width = textWidth + 2 * pad + mark + gap;
        picture.height = Math.round(size * 1.2);
        c.fillStyle = fill;
        c.fillRect(0, 0, picture.width, picture.height);
        c.fillStyle = ink;
        if (side) {
            const h = mark * 0.9;
            const top = (picture.height - h) / 2;
            const [tip, base] = side === 'up' ? [top, top + h] : [top + h, top];
            c.beginPath();
            c.moveTo(pad, base);
            c.lineTo(pad + mark, base);
            c.lineTo(pad + mark / 2, tip);
            c.closePath();
            c.fill();
        }
        c.font = font;  // sizing the canvas set its context back to the defaults
        c.textAlign = 'center';
        c.textBaseline = 'middle';
        c.fillText(text, pad + mark + gap + textWidth / 2, picture.height / 2 + 0.5);
        labels.set(key, picture);
    }
    return picture;
}
