// A small legal-move generator written for the tests alone, sharing nothing
// with the game's code: chess without en passant, castling with an unmoved
// king on its home square and an unmoved rook of its colour in the corner,
// the squares between empty, and the king's square, the squares it crosses
// and (on the queen side) the square next to the rook unattacked.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct Position {
    std::array<int, 64> Cells {};
    int Turn = 0;
    // Squares whose piece has not moved since the position was opened.
    std::array<bool, 64> Unmoved {};

    // "Ke1 ke8 Pe2": upper case White, lower case Black, letters PNBRQK.
    static Position FromPieces(std::string_view pieces, int turn);
    static Position Initial();
    // The game's position text: 64 cells, "%", the turn.
    std::string Text() const;
    // An open-game record: the position text, "%", a name.
    std::string Record(std::string_view name = "test") const { return Text() + "%" + std::string(name); }
    int Side() const { return Turn % 2; }
};

struct Move {
    int From;
    int To;
    int Promotion = 0; // 2 to 5 for a pawn reaching its last row
    bool Castle = false;
};

std::string SquareName(int square);
int ParseSquare(std::string_view name);
bool Attacked(const std::array<int, 64>& cells, int square, int by_side);
bool InCheck(const Position& position, int side);
std::vector<Move> LegalMoves(const Position& position);
// FROMTO names, sorted, one per destination (the four promotions share one).
std::vector<std::string> LegalMoveNames(const Position& position);
Position Play(const Position& position, const Move& move);
long Perft(const Position& position, int depth);

}
