// The game's position records and chess.js's FEN: cells 0..63 from a1 along
// each row towards h8, codes 1..6 for pawn, knight, bishop, rook, queen, king,
// positive for White; "cells%turn%name", White to move on an even turn.

const Letters = ' pnbrqk';

export function recordToFen(record) {
  const [cellText, turnText] = record.split('%');
  const cells = cellText.match(/-?[0-6]/g).map(Number);
  const at = (file, row) => cells[row * 8 + file];
  const rows = [];
  for (let row = 7; row >= 0; --row) {
    let text = '';
    let empty = 0;
    for (let file = 0; file < 8; ++file) {
      const code = at(file, row);
      if (code === 0) {
        ++empty;
        continue;
      }
      if (empty) text += empty;
      empty = 0;
      const letter = Letters[Math.abs(code)];
      text += code > 0 ? letter.toUpperCase() : letter;
    }
    rows.push(empty ? text + empty : text);
  }
  // A game opened from a record has every piece unmoved, so a king on its
  // home square may castle with a rook in either corner of its row.
  let castling = '';
  if (at(4, 0) === 6 && at(7, 0) === 4) castling += 'K';
  if (at(4, 0) === 6 && at(0, 0) === 4) castling += 'Q';
  if (at(4, 7) === -6 && at(7, 7) === -4) castling += 'k';
  if (at(4, 7) === -6 && at(0, 7) === -4) castling += 'q';
  const turn = Number(turnText);
  return `${rows.join('/')} ${turn % 2 ? 'b' : 'w'} ${castling || '-'} - 0 ${Math.floor(turn / 2) + 1}`;
}

export function boardToRecord(chess, turn, name) {
  const files = 'abcdefgh';
  let cells = '';
  for (let row = 0; row < 8; ++row)
    for (let file = 0; file < 8; ++file) {
      const piece = chess.get(`${files[file]}${row + 1}`);
      if (!piece) {
        cells += '0';
        continue;
      }
      const code = Letters.indexOf(piece.type);
      cells += piece.color === 'w' ? `${code}` : `-${code}`;
    }
  return `${cells}%${turn}%${name}`;
}
