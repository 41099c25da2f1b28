// The JSON texts of BattleJson.cpp and Main.cpp's entries, as the page's modules read them
// (glue.js parses them; the page's types are checked against these by `tsc -p web/jsconfig.json`),
// and those of the search's module (web/solve-worker/SolveWorker.cpp), which its worker passes on.
// A field renamed in BattleJson.cpp is renamed here too, and the type check then finds every
// reader.

/** A unit's figures: what a forecast's changes hold before and after the press. */
export interface UnitFigures {
    hp: number;
    attack: number;
    defense: number;
    movement: number;
    /** Squares it may move this turn (movement's reach). */
    moves: number;
    charge: number;
    x: number;
    y: number;
}

/** A unit as vg_battle has it, fallen ones included. */
export interface Unit extends UnitFigures {
    /** 1..13. */
    id: number;
    name: string;
    player: boolean;
    alive: boolean;
    /** The skill's name, "" for none. */
    skill: string;
    gives: boolean;
}

/** vg_battle: the counters, the turn queue (front first), the squares lit, every unit. */
export interface Battle {
    current: number;
    players: number;
    enemies: number;
    ended: boolean;
    queue: number[];
    /** [x, y] of each square the picture shows lit. */
    lit: [number, number][];
    units: Unit[];
}

/** vg_board: the play area's ground, which never changes; square (x, y) is entry x * 12 + y. */
export interface Ground {
    kinds: { name: string; factor: number }[];
    terrain: number[];
    passable: boolean[];
}

/** What a left press is (BattleJson.cpp's pressName). */
export type Press = 'wait' | 'move' | 'moveEngaged' | 'give' | 'pass' | 'attack' | 'notInRange' |
    'cannotMove' | 'enemyOutOfReach' | '';

/** A notice as [caption, text]. */
export type Notice = [string, string];

/** vg_forecast: what a left press on a square would do, or null (none now). */
export interface Forecast {
    press: Press;
    notices: Notice[];
    /** The units whose hp or square the press changes, as they would be after it. */
    units: { id: number; hp: number; x: number; y: number }[];
    /** Every unit the press changes in any field. */
    changes: { id: number; before: UnitFigures; after: UnitFigures }[];
    won: boolean;
    /** Who is current after the press. */
    next: number;
    /**
     * The computer-side units that strike the pressed unit in the computer's turns right after
     * the press, in the order they strike; [] where none does or a player-side unit plays next.
     */
    struckBy: number[];
    /**
     * A Push Back that could not push: the defender, the damage the blocked push added, and the
     * square behind it that blocked it (off the board at its edge); null where none.
     */
    pushBlocked: { id: number; extra: number; x: number; y: number } | null;
    /** A counter-attack held at 1 hit point: the attacker and its damage; null where none. */
    counterFloor: { id: number; counter: number } | null;
}

/** A computer-side unit's turn in a reply (replyJson). */
export interface ReplyTurn {
    id: number;
    /** The squares its walk steps onto, [x, y] each; [] where it stays. */
    walk: [number, number][];
    /** The unit it strikes, or null. */
    target: number | null;
    /** The target's hp as the blow falls and as the turn leaves it; null where it strikes none. */
    targetHp: [number, number] | null;
}

/** The whole left press with the computer's turns after it (replyJson). */
export interface Reply {
    notices: Notice[];
    /** Every unit whose hp or square the whole press changes, as it leaves them. */
    units: { id: number; hp: number; x: number; y: number }[];
    turns: ReplyTurn[];
    won: boolean;
    lost: boolean;
    /** The player-side unit whose turn comes then; null once the battle is over. */
    next: number | null;
}

/** A command of the record. */
export interface Command {
    kind: 'left' | 'right' | 'exit';
    x: number;
    y: number;
}

/**
 * A command of the record as the battle had it (showCommand): the unit whose turn it was, the
 * unit on its square (0 for none) and, for a left press while a unit could be commanded, its
 * forecast.
 */
export interface ShownCommand extends Command {
    unit: number;
    target: number;
    forecast: Forecast | null;
}

/**
 * A battle played again from its record (replayedJson): its log as [caption, text, computer],
 * the command shown last (null where none) and that command's own notices.
 */
export interface Replayed {
    ended: boolean;
    log: [string, string, boolean][];
    command: ShownCommand | null;
    notices: Notice[];
}

/** A shared battle's record, read (sharedJson). */
export interface Shared {
    commands: number;
}

/** vg_show_line: the line shown over the player's battle, at its present command ("shown"). */
export interface LineShown extends Shared {
    shown: number;
}

/** What is wrong with a record (errorJson). */
export interface Refused {
    error: string;
}

/** vg_resume: the battle continued, one that has ended (not continued), or the refusal. */
export type Resumed = Replayed | { ended: true } | Refused;

/** vg_load_replay: the shared battle read, or the refusal. */
export type Loaded = Shared | Refused;

/** vg_show_line: the line shown, or the refusal. */
export type ShowLine = LineShown | Refused;

/** A search's verdict on a battle. */
export type Verdict = 'win' | 'lost' | 'unknown';

/**
 * vg_solve_answer once the search has ended: the verdict, the whole battle's record with the
 * winning line (or null), the square of the line's first press (or null), the line's presses and
 * the positions searched.
 */
export interface Solution {
    verdict: Verdict;
    line: string | null;
    next: { x: number; y: number } | null;
    presses: number;
    positions: number;
}

/** vg_analyse_answer: verdicts[n] for the battle after the record's first n commands. */
export interface Verdicts {
    verdicts: Verdict[];
    commands: number;
}
