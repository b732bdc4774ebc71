// The chess clock's time control and times, apart from any scene: what each
// player has left, and what both had when each move of the game was made, so
// that a move taken back gives the time back as it was. Its text keeps it
// whole in one word, for the game kept between runs:
//
//   CHOICE,WHITE,BLACK[,WHITE/BLACK...]
//
// with the times in whole milliseconds and one WHITE/BLACK pair for each
// move so far, the first move first ("2,178400,182000,180000/180000").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

struct TimeControl {
    int Minutes = 0;
    // Seconds added to a player's time for each move they make.
    int Increment = 0;
    const char* Name = "";
};

// The choices of the settings panel, in order; the first is no clock.
inline constexpr std::array<TimeControl, 6> TimeControls {{
    {0, 0, "Off"},
    {1, 0, "1+0"},
    {3, 2, "3+2"},
    {5, 0, "5+0"},
    {10, 0, "10+0"},
    {15, 10, "15+10"},
}};

class ClockState {
public:
    // More moves than any game comes near, and more time than any clock
    // holds: a text beyond them is not a clock.
    static constexpr size_t MaxMoves = 20000;
    static constexpr double MaxSeconds = 100 * 3600;

    // An index into TimeControls; 0 for no clock.
    int Choice = 0;
    // Seconds left, White's and Black's.
    std::array<double, 2> Left {0, 0};
    std::vector<std::array<double, 2>> BeforeMoves;

    // Both players' full time under choice `choice` (out of range: no clock).
    static ClockState Fresh(int choice);
    bool IsOn() const { return Choice > 0; }
    double Increment() const;
    double& LeftOf(PieceColor side) { return Left[static_cast<size_t>(side)]; }
    double LeftOf(PieceColor side) const { return Left[static_cast<size_t>(side)]; }

    // `side` has moved: the times are remembered as they stood, and the
    // mover's time gains the increment.
    void Moved(PieceColor side);
    // The last move is taken back: both times are as they were when it was
    // made. With no move left, nothing changes.
    void TakenBack();

    std::string Text() const;
    // Reads a clock's text; none when it is not one (a field that is not a
    // whole number of milliseconds, a choice that is no clock, a time below
    // zero or beyond MaxSeconds, more than MaxMoves moves). Never throws.
    static std::optional<ClockState> Read(std::string_view text);

    // A time as the clock shows it: minutes and seconds ("4:59") from ten
    // seconds up, seconds and tenths ("9.8") below; never rounded up, so a
    // clock shows no time that is not left.
    static std::string Shown(double seconds);
    // Seconds to one decimal, never rounded up ("59.7", "0.0").
    static std::string Tenths(double seconds);
};

}
