// Lists the legal moves of every record in a positions file with chess.js,
// one line a position in the game's own form: "moves" and the FROMTO names,
// sorted, one per destination (a promotion's four choices share one).
// Prints the time the listing took, in milliseconds, on standard error.
//   node list.mjs POSITIONS_FILE
import { readFileSync } from 'node:fs';
import { Chess } from 'chess.js';
import { recordToFen } from './records.mjs';

const records = readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line.trim() !== '');
const started = performance.now();
const lines = [];
for (const record of records) {
  const chess = new Chess(recordToFen(record));
  const names = new Set(chess.moves({ verbose: true }).map((m) => m.from + m.to));
  const sorted = [...names].sort();
  lines.push(sorted.length ? `moves ${sorted.join(' ')}` : 'moves');
}
const elapsed = performance.now() - started;
process.stdout.write(lines.join('\n') + '\n');
process.stderr.write(`${elapsed.toFixed(3)}\n`);
