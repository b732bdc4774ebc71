// The game in progress as it is kept between runs: the position it started
// from and every move since, so that it can be played back move by move and
// taken back to its start after a resumption. One line of words separated by
// single spaces:
//
//   DuoChessGame/1 START NOW [NAME=VALUE ...] MOVE MOVE ...
//
// START and NOW are position texts (cells%turn): where the game started and
// where it stands after the moves. Each MOVE is the squares a piece left and
// reached ("e2e4"); a castle is the king's two-square move ("e1g1"); a
// promotion names its piece ("e7e8q", or r, b, n), and the last move may
// reach the last row without one while the choice is still open. NOW is
// there so that a damaged text is never taken for a game.
//
// A word with "=" in it is a field, NAME=VALUE, anywhere after NOW; a reader
// takes the fields it knows and passes over the others, so that a later game
// can add fields without a new format. Known today: `result` (1-0, 0-1 or
// 1/2-1/2, present once the game has ended), `ending` (checkmate,
// stalemate, resignation, agreement or timeout) and `clock` (the chess
// clock's text, ClockState's, present while the game has a clock; one that
// does not read as a clock, or holds the times of more moves than the game
// has, is passed over, and the game goes on without it). A new field goes into KeptGame with
// its name in KeptGame.cpp's writer and reader; one an older game does not
// know is simply left out when that game keeps the game again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/PositionRecord.h"

namespace duochess {

// The note the menu's Continue opens the game scene with: the scene plays the
// kept game back instead of starting one.
inline constexpr const char* ContinueSceneNote = "Continue";

struct KeptMove {
    int From = 0;
    int To = 0;
    int Promotion = 0; // a PieceType value: 2 knight ... 5 queen; 0 for none (or not chosen yet)

    bool operator==(const KeptMove&) const = default;
    // "e2e4", "e7e8q".
    std::string Text() const;
    static std::optional<KeptMove> Read(std::string_view text);
};

class KeptGame {
public:
    static constexpr std::string_view Format = "DuoChessGame/1";
    // More moves than any game comes near; a text with more is not a game.
    static constexpr size_t MaxMoves = 20000;

    PositionRecord Start;
    std::vector<KeptMove> Moves;
    PositionRecord Now;
    // How the game ended, in the words of the fields above; both empty while
    // it goes on.
    std::string Result;
    std::string Ending;
    // The chess clock as it stood, a ClockState text; empty for a game
    // without a clock.
    std::string Clock;

    std::string Text() const;
    // Reads a kept game; none, with what is wrong in `why`, when the text is
    // not one: another format, a start that is not a position a game reaches,
    // a word that is not a move, a move that does not follow from the
    // position before it (no piece of the side to move on its first square,
    // a piece of its own or a king on its second, a castle without its rook,
    // a promotion that is not a pawn's arrival, an open promotion before the
    // last move), or moves that do not lead to NOW. Never throws.
    static std::optional<KeptGame> Read(std::string_view text, std::string* why = nullptr);
    // The cells after one move, as the game makes it; false when the move
    // does not follow from them (the rules above; whether the game offers it
    // is the game's to say).
    static bool Apply(std::vector<int>& cells, int turn, const KeptMove& move, bool is_last);

    // Whether the last move waits for its promotion choice.
    bool IsPromotionOpen() const;
    // An ended game is kept as it ended, and is not one to continue.
    bool IsFinished() const { return !Result.empty(); }
};

}
