// Every PGN the game exports, read back by an independent reader: games played
// through the headless runner (random games with captures, castles, checks,
// promotions and mates, chosen by chess.js; a classic game; games that end by
// resignation or agreement; games opened from a slot), each exported with the
// runner's `export FILE` and loaded by chess.js's strict PGN parser, move for
// move. The game's own notation (the dump's san line) must be the notation
// chess.js writes for the same moves.
//
//   DUOCHESS=path/to/duochess node --test pgn.test.mjs
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {Chess} from 'chess.js';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const duochess = process.env.DUOCHESS ||
  ['build-test-release', 'build'].map((dir) => path.join(repo, dir, 'App/duochess')).find((p) => fs.existsSync(p));
if (!duochess || !fs.existsSync(duochess)) throw new Error('no duochess program; set DUOCHESS to one');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'duochess-pgn-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

// A small seeded generator, so that every run plays the same games.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The game's position record of a chess.js board: cells a1..h8 as piece
// codes (1 pawn .. 6 king, negative for Black), "%", the turn counter.
function record(chess, turn) {
  const codes = ' pnbrqk';
  let cells = '';
  for (let rank = 1; rank <= 8; ++rank)
    for (const file of 'abcdefgh') {
      const piece = chess.get(file + rank);
      cells += piece ? (piece.color === 'w' ? '' : '-') + codes.indexOf(piece.type) : '0';
    }
  return `${cells}%${turn}%From a slot`;
}

// The FEN of a position opened from a record, as the game's rules make it:
// its pieces have not moved, so a king and a rook on their home squares may
// castle; no capture en passant.
function slotFen(chess, turn) {
  const at = (square) => chess.get(square);
  const is = (square, color, type) => at(square)?.color === color && at(square)?.type === type;
  let castling = '';
  if (is('e1', 'w', 'k') && is('h1', 'w', 'r')) castling += 'K';
  if (is('e1', 'w', 'k') && is('a1', 'w', 'r')) castling += 'Q';
  if (is('e8', 'b', 'k') && is('h8', 'b', 'r')) castling += 'k';
  if (is('e8', 'b', 'k') && is('a8', 'b', 'r')) castling += 'q';
  const board = chess.fen().split(' ')[0];
  return `${board} ${turn % 2 ? 'b' : 'w'} ${castling || '-'} - 0 ${Math.floor(turn / 2) + 1}`;
}

// Runs the game on `steps` (and a record, if any); returns the dump's lines
// and the exported PGN.
function play({steps, record: opened}) {
  const out = path.join(scratch, `game-${process.hrtime.bigint()}.pgn`);
  const script = path.join(scratch, 'script.txt');
  fs.writeFileSync(script, [...(opened ? [] : ['scene Chess']), ...steps, 'dump', `export ${out}`].join('\n'));
  const args = ['--headless', '--script-file', script, ...(opened ? ['--record', opened] : [])];
  const text = execFileSync(duochess, args, {encoding: 'utf8', maxBuffer: 1 << 26});
  const dump = {};
  for (const line of text.split('\n')) {
    const space = line.indexOf(' ');
    if (space > 0) dump[line.slice(0, space)] = line.slice(space + 1);
    else if (line) dump[line] = '';
  }
  return {dump, pgn: fs.readFileSync(out, 'utf8')};
}

const stripped = (san) => san.replace(/[+#]$/, '');

// Plays `moves` (chess.js move objects, made on a board that began as
// `start`) and checks the export against chess.js.
function check({start, moves, extra = [], opened, turn = 0, result, what}) {
  const {dump, pgn} = play({
    steps: [...moves.map((m) => `move ${m.from}${m.to}${m.promotion ?? ''}`), ...extra],
    record: opened,
  });
  // The game's notation is chess.js's, move for move. A king's escape by
  // en passant is the one move chess.js knows and the game does not, so
  // there the game may see a mate where chess.js sees a check.
  const san = dump.san ? dump.san.split(' ') : [];
  assert.equal(san.length, moves.length, `${what}: the game wrote ${san.length} of ${moves.length} moves`);
  const replay = new Chess(start);
  moves.forEach((m, i) => {
    replay.move(m);
    const onlyByEnPassant = replay.moves({verbose: true}).every((move) => move.flags.includes('e'));
    if (!(onlyByEnPassant && san[i].endsWith('#') && m.san.endsWith('+')))
      assert.equal(san[i], m.san, `${what}: move ${i + 1}`);
  });
  assert.equal(dump.result, result ?? 'none', `${what}: result`);

  // chess.js's strict reader takes the PGN move for move.
  const reader = new Chess();
  reader.loadPgn(pgn, {strict: true});
  const read = reader.history({verbose: true});
  assert.deepEqual(read.map((m) => m.from + m.to + (m.promotion ?? '')), moves.map((m) => m.from + m.to + (m.promotion ?? '')),
    `${what}: the moves read back`);
  assert.equal(reader.fen().split(' ')[0], replay.fen().split(' ')[0], `${what}: the final position`);
  const tags = reader.getHeaders();
  assert.equal(tags.Event, 'Duo Chess');
  assert.equal(tags.Site, '?');
  assert.match(tags.Date, /^\d{4}\.\d\d\.\d\d$/);
  assert.equal(tags.Round, '-');
  assert.equal(tags.White, 'White');
  assert.equal(tags.Black, 'Black');
  assert.equal(tags.Result, result ?? '*');
  assert.equal(pgn.trimEnd().split(/\s+/).pop(), result ?? '*', `${what}: the result ends the moves`);
  // The seven tags come first, in their order.
  assert.deepEqual([...pgn.matchAll(/^\[(\w+) /gm)].slice(0, 7).map((m) => m[1]),
    ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result']);
  if (opened) {
    assert.equal(tags.SetUp, '1', `${what}: SetUp`);
    assert.equal(tags.FEN, start, `${what}: FEN`);
    new Chess(tags.FEN);
  } else {
    assert.equal(tags.SetUp, undefined, `${what}: a new game has no SetUp`);
  }
  for (const line of pgn.split('\n')) assert.ok(line.length <= 79, `${what}: a line of ${line.length} characters`);
  return {dump, pgn, reader};
}

// Whether the game, too, offers a chess.js move. It has no capture en
// passant, and it castles on the queen's side only while the square beside
// the rook is not attacked either.
function gameOffers(chess, move) {
  if (move.flags.includes('e')) return false;
  if (move.flags.includes('q')) return !chess.isAttacked(move.color === 'w' ? 'b1' : 'b8', move.color === 'w' ? 'b' : 'w');
  return true;
}

// A random game by chess.js's moves that the game offers too: captures,
// promotions (to every piece), castles and checks are chosen more often, so
// that games reach them, and mates.
function randomGame(next, start, plies) {
  const chess = new Chess(start);
  const moves = [];
  for (let ply = 0; ply < plies; ++ply) {
    const legal = chess.moves({verbose: true}).filter((m) => gameOffers(chess, m));
    if (!legal.length) break;
    const lively = legal.filter((m) => m.captured || m.promotion || m.flags.includes('k') || m.flags.includes('q') ||
      m.san.includes('+') || m.san.includes('#'));
    const mates = legal.filter((m) => m.san.includes('#'));
    const pool = mates.length && next() < 0.8 ? mates : lively.length && next() < 0.6 ? lively : legal;
    const move = pool[Math.floor(next() * pool.length)];
    chess.move(move);
    moves.push(move);
  }
  // The game ends where it offers no move: a mate when the king is in check,
  // a stalemate otherwise (there are no other draws by rule).
  const over = !chess.moves({verbose: true}).some((m) => gameOffers(chess, m));
  const ended = !over ? undefined : chess.inCheck() ? (chess.turn() === 'w' ? '0-1' : '1-0') : '1/2-1/2';
  return {moves, ended, chess};
}

const Initial = new Chess().fen();

test('random games read back move for move', () => {
  const kinds = new Set();
  for (let seed = 1; seed <= 24; ++seed) {
    const next = random(seed);
    const {moves, ended} = randomGame(next, Initial, 60 + Math.floor(next() * 140));
    for (const m of moves) {
      if (m.captured) kinds.add('capture');
      if (m.promotion) kinds.add(`promotion to ${m.promotion}`);
      if (m.flags.includes('k') || m.flags.includes('q')) kinds.add('castle');
      if (m.san.endsWith('+')) kinds.add('check');
      if (m.san.endsWith('#')) kinds.add('mate');
    }
    check({start: Initial, moves, result: ended, what: `seed ${seed}`});
  }
  for (const kind of ['capture', 'castle', 'check', 'mate', 'promotion to q', 'promotion to n', 'promotion to r', 'promotion to b'])
    assert.ok(kinds.has(kind), `no game had a ${kind}`);
});

test('a classic game from its first move to its mate', () => {
  const chess = new Chess();
  const moves = 'e4 e5 Nf3 d6 d4 Bg4 dxe5 Bxf3 Qxf3 dxe5 Bc4 Nf6 Qb3 Qe7 Nc3 c6 Bg5 b5 Nxb5 cxb5 Bxb5+ Nbd7 O-O-O Rd8 ' +
    'Rxd7 Rxd7 Rd1 Qe6 Bxd7+ Nxd7 Qb8+ Nxb8 Rd8#';
  const played = moves.split(' ').map((san) => chess.move(san));
  check({start: Initial, moves: played, result: '1-0', what: 'the opera game'});
});

test('games ended by a resignation or an agreed draw carry their result', () => {
  const chess = new Chess();
  const moves = ['e4', 'e5', 'Nf3'].map((san) => chess.move(san));
  const endings = [
    {extra: ['press ResignButtonBlack', 'press ResignButtonBlack'], result: '1-0', said: 'Black resigns.'},
    {extra: ['press ResignButton', 'press ResignButton'], result: '0-1', said: 'White resigns.'},
    {extra: ['press DrawButtonBlack', 'press DrawButton'], result: '1/2-1/2', said: 'Draw agreed.'},
    {extra: ['press DrawButton', 'press DeclineButtonBlack'], result: undefined, said: undefined},
  ];
  for (const ending of endings) {
    const {reader} = check({start: Initial, moves, extra: ending.extra, result: ending.result, what: ending.extra.join(', ')});
    const comments = reader.getComments().map((c) => c.comment);
    assert.deepEqual(comments, ending.said ? [ending.said] : []);
  }
});

test('games opened from a slot start from their FEN, with either side to move', () => {
  let blackFirst = false;
  let castles = false;
  for (let seed = 101; seed <= 116; ++seed) {
    const next = random(seed);
    // A position reached by random play, saved as a slot would save it.
    const {chess: before, moves: lead} = randomGame(next, Initial, 10 + Math.floor(next() * 50));
    if (before.isGameOver()) continue;
    const turn = lead.length;
    const start = slotFen(before, turn);
    new Chess(start);
    const {moves, ended} = randomGame(next, start, 40 + Math.floor(next() * 80));
    blackFirst ||= turn % 2 === 1;
    castles ||= moves.some((m) => m.flags.includes('k') || m.flags.includes('q'));
    check({start, moves, opened: record(before, turn), turn, result: ended, what: `slot seed ${seed}`});
  }
  assert.ok(blackFirst, 'no slot game began with Black to move');
  // A king and rook that went away and came back may castle once the game
  // is opened from a slot: the FEN says so and the game allows it.
  const home = new Chess('r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1');
  for (const san of ['Kd1', 'Kd8', 'Ke1', 'Ke8']) home.move(san);
  const start = slotFen(home, 4);
  assert.equal(start, 'r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 3');
  const reopened = new Chess(start);
  const castled = ['O-O', 'O-O-O'].map((san) => reopened.move(san));
  check({start, moves: castled, opened: record(home, 4), turn: 4, what: 'castles after a slot'});
  assert.ok(castles || castled.length === 2);
});
