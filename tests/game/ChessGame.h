// The game scene in a world of its own, with the headless runner and its chess
// steps, preferences in memory, and time stepped by hand.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Assets/Scenes/ChessRunnerSteps.h"
#include "Assets/Scenes/ChessScene.h"
#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"
#include "ReferenceChess.h"
#include "TestStore.h"

namespace chesstest {

class ChessGame {
public:
    // Opens the game scene on `record` ("" for a new game), as a slot's play
    // button would.
    explicit ChessGame(const std::string& record = "", int theme = -1)
        : runner(world, out)
    {
        duo::Preferences::Use(&prefs);
        duo::Log::Clear();
        if (!record.empty())
            prefs.WriteText(duochess::LoadedLevelKey, record);
        if (theme >= 0)
            prefs.WriteInt(duochess::SelectedColorKey, theme);
        duo::World::SetCurrent(&world);
        duochess::RegisterChessScene(world);
        duochess::AddChessRunnerSteps(runner);
        world.OpenSceneNow("Chess");
        runner.Frames(1);
    }
    explicit ChessGame(const reference::Position& position)
        : ChessGame(position.Record())
    {
    }
    ~ChessGame() { duo::Preferences::Use(nullptr); }
    ChessGame(const ChessGame&) = delete;
    ChessGame& operator=(const ChessGame&) = delete;

    void Run(std::string_view script) { runner.RunScript(script); }
    // Plays space-separated moves such as "e2e4 e7e5 e7e8q" through the runner.
    void Play(std::string_view moves)
    {
        std::istringstream in {std::string(moves)};
        for (std::string move; in >> move;)
            runner.RunStep("move " + move);
    }
    void Press(std::string_view name) { runner.RunStep("press " + std::string(name)); }
    // Presses an undo button and lets the piece going back land.
    void Undo(std::string_view button = "UndoButton")
    {
        Press(button);
        Wait(0.3);
    }
    void Frames(int n) { runner.Frames(n); }
    void Wait(double seconds) { runner.Wait(seconds); }

    // The dump's lines as key and value.
    std::map<std::string, std::string> Dump()
    {
        out.str("");
        runner.RunStep("dump");
        std::map<std::string, std::string> lines;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) {
            size_t space = line.find(' ');
            lines[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return lines;
    }
    std::vector<std::string> Moves()
    {
        std::vector<std::string> words;
        std::istringstream in(Dump()["moves"]);
        for (std::string word; in >> word;)
            words.push_back(word);
        return words;
    }

    duochess::Board& board() { return *world.FindInScene<duochess::Board>(); }
    duochess::Piece* At(std::string_view square) { return board().PieceAt(reference::ParseSquare(square)); }
    duo::SceneObject& SquareObject(std::string_view square)
    {
        return *board().Squares[static_cast<size_t>(reference::ParseSquare(square))];
    }
    std::string Record() { return board().SaveBoard(); }
    // The squares that carry a destination marker.
    std::vector<std::string> Marked()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 64; ++i)
            if (board().Squares[static_cast<size_t>(i)]->FindChild("SelectedIcon"))
                names.push_back(reference::SquareName(i));
        return names;
    }
    duo::SceneObject& Object(std::string_view name) { return *world.FindByName(name); }
    duo::SceneObject* Canvas() { return world.FindByName("Canvas"); }
    // Selects the piece on `square` through its own button, as a press does.
    void Select(std::string_view square) { At(square)->Press->Press(); }

    storetest::TestStore prefs;
    duo::World world;
    std::ostringstream out;
    duo::Runner runner;
};

inline std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream in {std::string(text)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}
