// The peer page: a pass-and-play board for two players from chessground and
// chess.js, nothing else (the pieces, the legal-move dots, the last move and
// check). It marks when its board is first built, as our page marks its
// first drawn frame.
import {Chessground} from 'chessground';
import {Chess, SQUARES} from 'chess.js';
import 'chessground/assets/chessground.base.css';
import 'chessground/assets/chessground.brown.css';
import 'chessground/assets/chessground.cburnett.css';

const chess = new Chess();

function destinations() {
  const dests = new Map();
  for (const square of SQUARES) {
    const moves = chess.moves({square, verbose: true});
    if (moves.length) dests.set(square, moves.map((move) => move.to));
  }
  return dests;
}

function side() {
  return chess.turn() === 'w' ? 'white' : 'black';
}

const board = Chessground(document.getElementById('board'), {
  turnColor: 'white',
  movable: {
    free: false,
    color: 'white',
    showDests: true,
    dests: destinations(),
    events: {
      after(from, to) {
        chess.move({from, to, promotion: 'q'});
        board.set({
          fen: chess.fen(),
          turnColor: side(),
          check: chess.inCheck(),
          movable: {color: side(), dests: destinations()},
        });
      },
    },
  },
});
performance.mark('peer-first-board');
window.peerBoard = board;
