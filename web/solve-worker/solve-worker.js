// The search in a Web Worker of its own (a module worker: new Worker(url, {type: 'module'})), so
// that the page's thread only shows and answers. Messages in:
//   {type: 'solve', id, record, positions, chunk?}  the battle after the record's commands, within
//                                                  `positions` positions, `chunk` at a time
//   {type: 'cancel', id}                           stops that search after its chunk
// and out, each with the id of its search:
//   {type: 'progress', id, positions}              after each chunk
//   {type: 'done', id, verdict, line, positions}   line: the whole battle's record, or null
//   {type: 'cancelled', id, positions}
//   {type: 'error', id, error}                     the record does not read
// One search at a time: a new one cancels the one under way. Between two chunks the worker gives
// its event loop a turn, which is when a cancel arrives.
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

/**
 * @param {{id: number, record: string, positions: number, chunk?: number}} request
 */
async function solve(request) {
  const module = await modulePromise;
  const {id} = request;
  if (current !== null && current !== id) {
    cancelled.add(current);
  }
  current = id;
  if (!module.ccall('vg_solve_begin', 'number', ['string', 'number'],
                    [request.record, request.positions])) {
    const answer = JSON.parse(module.UTF8ToString(module._vg_solve_answer()));
    self.postMessage({type: 'error', id, error: answer.error});
    current = null;
    return;
  }
  const chunk = request.chunk ?? defaultChunk;
  let searched = 0;
  const step = () => {
    // The module holds one search: once another has begun, this one must not go on.
    if (cancelled.has(id) || current !== id) {
      cancelled.delete(id);
      self.postMessage({type: 'cancelled', id, positions: searched});
      return;
    }
    const ended = module._vg_solve_advance(chunk);
    searched = module._vg_solve_positions();
    if (ended) {
      const answer = JSON.parse(module.UTF8ToString(module._vg_solve_answer()));
      current = null;
      self.postMessage({type: 'done', id, ...answer});
      return;
    }
    self.postMessage({type: 'progress', id, positions: searched});
    yieldThen(step);
  };
  step();
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'solve') {
    solve(message);
  } else if (message.type === 'cancel') {
    cancelled.add(message.id);
  }
};
