// The search's Web Worker (solve-worker.js with its own module, solve.js and solve.wasm) in the
// browser, against the answers every build must give (solve/tests/answers.tsv, which the test
// sim.solveAnswers checks on the native sim): the same verdict, line and positions for each row,
// its progress after every chunk, a cancel between two chunks, a new search cancelling the one
// under way, and a record that does not read.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openPage, sourceDir, useBrowserAndSite } from './support.mjs';

const session = useBrowserAndSite();
const rows = readFileSync(path.join(sourceDir, 'solve', 'tests', 'answers.tsv'), 'utf8')
    .split('\n').filter(line => line && !line.startsWith('#'))
    .map(line => {
        const [record, budget, verdict, winning, positions] = line.split('\t');
        return { record, budget: Number(budget), verdict, line: winning === '-' ? null : winning,
                 positions: Number(positions) };
    });

// Runs in the page: one worker, and each request's messages until its last. The requests go one
// after the other, each once the one before has been answered, unless `together` sends them all
// at once.
async function askWorker(requests, together = false) {
    const worker = new Worker('solve-worker.js', { type: 'module' });
    const answerOf = request => new Promise(resolve => {
        const progress = [];
        const started = performance.now();
        worker.addEventListener('message', event => {
            if (event.data.id !== request.message.id) {
                return;
            }
            if (event.data.type === 'progress') {
                progress.push(event.data.positions);
            } else {
                resolve({ ...event.data, progress, ms: performance.now() - started });
            }
        });
        worker.postMessage(request.message);
        if (request.cancel) {
            worker.postMessage({ type: 'cancel', id: request.message.id });
        }
    });
    try {
        if (together) {
            return await Promise.all(requests.map(answerOf));
        }
        const answers = [];
        for (const request of requests) {
            answers.push(await answerOf(request));
        }
        return answers;
    } finally {
        worker.terminate();
    }
}

test('the worker gives the native answers, in chunks, and stops when cancelled', async () => {
    const page = await openPage(session.browser, session.site.url);
    const chunk = 5000;
    const unknown = rows.find(row => row.verdict === 'unknown');
    const requests = [
        ...rows.map((row, i) => ({
            message: { type: 'solve', id: i + 1, record: row.record, positions: row.budget, chunk },
        })),
        { message: { type: 'solve', id: 100, record: unknown.record, positions: unknown.budget,
                     chunk: 1000 }, cancel: true },
        { message: { type: 'solve', id: 101, record: '1~1.0.0~1~A~0000000000000000',
                     positions: 100 } },
    ];
    const answers = await page.evaluate(askWorker, requests);
    rows.forEach((row, i) => {
        const answer = answers[i];
        assert.deepEqual(
            { type: answer.type, verdict: answer.verdict, line: answer.line,
              positions: answer.positions },
            { type: 'done', verdict: row.verdict, line: row.line, positions: row.positions },
            row.record);
        assert.deepEqual(answer.progress,
                         Array.from({ length: Math.ceil(row.positions / chunk) - 1 },
                                    (_, k) => (k + 1) * chunk), `progress of ${row.record}`);
        console.log(`${row.verdict}\t${row.positions} positions\t${answer.ms.toFixed(0)} ms\t` +
                    row.record.slice(0, 40));
    });
    const cancelled = answers[rows.length];
    assert.equal(cancelled.type, 'cancelled');
    // Stopped at the first boundary between chunks that the cancel found: before the first chunk
    // or after it, never later.
    assert.ok([0, 1000].includes(cancelled.positions), `cancelled after ${cancelled.positions}`);
    const bad = answers[rows.length + 1];
    assert.equal(bad.type, 'error');
    assert.match(bad.error, /^The record's check does not match/);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('a new search cancels the one under way', async () => {
    const page = await openPage(session.browser, session.site.url);
    const unknown = rows.find(row => row.verdict === 'unknown');
    const answers = await page.evaluate(askWorker, [
        { message: { type: 'solve', id: 1, record: unknown.record, positions: unknown.budget,
                     chunk: 1000 } },
        { message: { type: 'solve', id: 2, record: unknown.record, positions: 100 } },
    ], true);
    assert.equal(answers[0].type, 'cancelled');
    assert.deepEqual({ type: answers[1].type, verdict: answers[1].verdict,
                       positions: answers[1].positions },
                     { type: 'done', verdict: 'unknown', positions: 100 });
    await page.close();
});
