// Writes the positions the move-listing figure lists, one game record a line:
// positions met in random games from the initial position (no capture en
// passant, which the game does not have) and random placements of a few
// pieces (kings apart, no pawn on a back row, the side that has just moved
// not in check). The seed is fixed, so the file is always the same.
//   node positions.mjs > ../positions.txt
import { Chess } from 'chess.js';
import { boardToRecord } from './records.mjs';

let seed = 20240611;
function random() {
  // mulberry32
  seed = (seed + 0x6d2b79f5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const below = (n) => Math.floor(random() * n);

const records = [];

for (let game = 0; records.length < 200; ++game) {
  const chess = new Chess();
  const wanted = new Set();
  while (wanted.size < 10) wanted.add(4 + below(100));
  for (let ply = 0; ply < 104; ++ply) {
    if (wanted.has(ply)) records.push(boardToRecord(chess, ply, `game${game}ply${ply}`));
    const moves = chess.moves({ verbose: true }).filter((m) => !m.isEnPassant());
    if (moves.length === 0) break;
    chess.move(moves[below(moves.length)]);
  }
}

const files = 'abcdefgh';
const squareName = (s) => `${files[s % 8]}${Math.floor(s / 8) + 1}`;
for (let n = 0; records.length < 300; ++n) {
  const chess = new Chess();
  chess.clear();
  const turn = below(2);
  const whiteKing = below(64);
  const blackKing = below(64);
  if (Math.abs((whiteKing >> 3) - (blackKing >> 3)) <= 1 && Math.abs((whiteKing & 7) - (blackKing & 7)) <= 1) continue;
  chess.put({ type: 'k', color: 'w' }, squareName(whiteKing));
  chess.put({ type: 'k', color: 'b' }, squareName(blackKing));
  for (let count = 2 + below(11); count > 0; --count) {
    const s = below(64);
    const type = 'pnbrq'[below(5)];
    if (chess.get(squareName(s)) || (type === 'p' && (s < 8 || s >= 56))) continue;
    chess.put({ type, color: below(2) ? 'w' : 'b' }, squareName(s));
  }
  const waiting = turn % 2 ? 'w' : 'b';
  const waitingKing = waiting === 'w' ? whiteKing : blackKing;
  if (chess.isAttacked(squareName(waitingKing), waiting === 'w' ? 'b' : 'w')) continue;
  records.push(boardToRecord(chess, turn, `placed${n}`));
}

process.stdout.write(records.join('\n') + '\n');
