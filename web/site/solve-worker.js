// The search in a Web Worker of its own (a module worker: new Worker(url, {type: 'module'})), so
// that the page's thread only shows and answers. Messages in:
//   {type: 'solve', id, record, positions, chunk?}    the battle after the record's commands,
//                                                    within `positions` positions, `chunk` at a
//                                                    time
//   {type: 'analyse', id, record, positions, chunk?}  the verdict after each of its commands, each
//                                                    position within `positions`
//   {type: 'cancel', id}                             stops that search after its chunk
// and out, each with the id of its search:
//   {type: 'progress', id, positions}                after each chunk of a search; an analysis's
//                                                    also has `verdicts`, those found so far
//   {type: 'done', id, verdict, line, next, presses, positions}
//                                                    line: the whole battle's record, or null;
//                                                    next: the square {x, y} of the winning line's
//                                                    first press, or null; presses: the line's
//   {type: 'done', id, verdicts}                     an analysis's: one for each command count
//   {type: 'cancelled', id, positions}
//   {type: 'error', id, error}                       the record does not read
// One search at a time: a new one cancels the one under way. Between two chunks the worker gives
// its event loop a turn, which is when a cancel arrives.
// Beside the page's modules rather than among them (js/): the page never imports it, and it
// imports the search's module, which the build puts in the site's folder.
import createSolver from './solve.js';

/** Positions a chunk: about 20 ms of the worker's time. */
const defaultChunk = 20000;

const modulePromise = createSolver();
/** @type {number | null} */
let current = null;
/** @type {Set<number>} */
const cancelled = new Set();

/** @param {() => void} next */
function yieldThen(next) {
  setTimeout(next, 0);
}

// The entry points of each kind of search in the module.
const kinds = {
  solve: {begin: 'vg_solve_begin', advance: '_vg_solve_advance', answer: '_vg_solve_answer'},
  analyse: {begin: 'vg_analyse_begin', advance: '_vg_analyse_advance',
            answer: '_vg_analyse_answer'},
};

/**
 * @param {{type: 'solve' | 'analyse', id: number, record: string, positions: number,
 *   chunk?: number}} request
 */
async function search(request) {
  const module = await modulePromise;
  const {id} = request;
  const kind = kinds[request.type];
  if (current !== null && current !== id) {
    cancelled.add(current);
  }
  current = id;
  const answerNow = () => JSON.parse(module.UTF8ToString(module[kind.answer]()));
  if (!module.ccall(kind.begin, 'number', ['string', 'number'],
                    [request.record, request.positions])) {
    self.postMessage({type: 'error', id, error: answerNow().error});
    current = null;
    return;
  }
  const chunk = request.chunk ?? defaultChunk;
  let searched = 0;
  const step = () => {
    // The module holds one search of each kind: once another has begun, this one must not go on.
    if (cancelled.has(id) || current !== id) {
      cancelled.delete(id);
      self.postMessage({type: 'cancelled', id, positions: searched});
      return;
    }
    const ended = module[kind.advance](chunk);
    searched += chunk;
    if (request.type === 'solve') {
      searched = module._vg_solve_positions();
    }
    if (ended) {
      current = null;
      self.postMessage({type: 'done', id, ...answerNow()});
      return;
    }
    self.postMessage(request.type === 'solve' ? {type: 'progress', id, positions: searched} :
                     {type: 'progress', id, positions: searched, verdicts: answerNow().verdicts});
    yieldThen(step);
  };
  step();
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'solve' || message.type === 'analyse') {
    search(message);
  } else if (message.type === 'cancel') {
    cancelled.add(message.id);
  }
};
