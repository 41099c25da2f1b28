// What the page does once its first picture is on the board: the commands and their pacing, the
// dialogs, the guide, the log, the panels, the settings, the pointer, the keyboard, the record, the
// replay, Can I still win? and a replay's analysis.
// The entry (main.js) loads it after that picture, or before it where a kept battle or a link's
// replay is to be read first. It imports every module of the rest itself, those the others
// import too, so that the browser asks for them all at once rather than one import after another.
export { analyse } from './analysis.js';
export { endBattle, paces, pause, setPacing } from './commands.js';
export { showNotice } from './dialogs.js';
export { showGuideOnFirstVisit } from './guide.js';
export * as hint from './hint.js';
export { cursorSquare, sayFirstTurn } from './keyboard.js';
import './live.js';
export { logNotice, notices } from './log.js';
import './menu.js';
export { refresh } from './panels.js';
import './pointer.js';
export * as record from './record.js';
export * as replay from './replay.js';
import './search.js';
export { loadSettings, setSetting } from './settings.js';
