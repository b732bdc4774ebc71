// The game scene in a world of its own for the benchmarks: the headless
// runner with the game's steps, preferences in memory, time stepped by hand.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "Assets/Game.h"
#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace bench {

// Stops the program when a benchmark's position is not what it is meant to
// measure; a figure of the wrong position would be worthless.
inline void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
        std::exit(3);
    }
}

// An open-game record from pieces such as "Ke1 ke8 Pe2" (upper case White,
// letters PNBRQK), with White to move on an even turn.
inline std::string RecordOf(std::string_view pieces, int turn)
{
    duochess::PositionRecord record;
    record.Cells.assign(duochess::PositionRecord::SquareCount, 0);
    record.Turn = turn;
    record.Name = "bench";
    std::istringstream in {std::string(pieces)};
    for (std::string word; in >> word;) {
        static const std::string_view Letters = "PNBRQK";
        char letter = word[0];
        bool white = letter >= 'A' && letter <= 'Z';
        auto kind = Letters.find(static_cast<char>(white ? letter : letter - 'a' + 'A'));
        if (word.size() != 3 || kind == std::string_view::npos) {
            std::fprintf(stderr, "bad piece %s\n", word.c_str());
            std::exit(2);
        }
        int square = (word[2] - '1') * 8 + (word[1] - 'a');
        record.Cells[static_cast<size_t>(square)] = (white ? 1 : -1) * static_cast<int>(kind + 1);
    }
    std::string text = record.OpenGameText();
    Require(duochess::PositionRecord::ReadOpenGame(text).has_value(), "the pieces make no position the game opens");
    return text;
}

inline int SquareOf(std::string_view name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

class GameWorld {
public:
    explicit GameWorld(const std::string& record = "")
        : runner(world, out)
    {
        duo::Preferences::Use(&prefs);
        if (!record.empty())
            prefs.WriteText(duochess::LoadedLevelKey, record);
        duo::World::SetCurrent(&world);
        duochess::RegisterScenes(world);
        duochess::AddRunnerSteps(runner);
        world.OpenSceneNow("Chess");
        // A dump settles the board, so every piece is bound and both watches
        // have looked at the position.
        runner.RunStep("dump");
        out.str("");
    }
    ~GameWorld()
    {
        duo::Preferences::Use(nullptr);
        duo::World::SetCurrent(nullptr);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    duochess::Board& board() { return *world.FindInScene<duochess::Board>(); }
    duochess::Piece& At(std::string_view square)
    {
        duochess::Piece* piece = board().PieceAt(SquareOf(square));
        Require(piece != nullptr, "no piece on the square named");
        return *piece;
    }
    int MarkedSquares()
    {
        int count = 0;
        for (auto& square : board().Squares)
            if (square->FindChild("SelectedIcon"))
                ++count;
        return count;
    }

    duo::PreferencesStore prefs;
    duo::World world;
    std::ostringstream out;
    duo::Runner runner;
};

}
