// The duochess executable: scripted moves, records, a saved slot in the
// preferences file, and the exit code of a move that is not offered.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Assets/Scripts/PreferenceKeys.h"
#include "ReferenceChess.h"

namespace {

struct Result {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Result RunDuochess(const std::vector<std::string>& args)
{
    auto dir = std::filesystem::temp_directory_path() / ("duochess-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto err_path = dir / "stderr.txt";
    std::string command = Quoted(DUOCHESS_EXECUTABLE);
    for (auto& arg : args)
        command += " " + Quoted(arg);
    command += " 2>" + Quoted(err_path.string());
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.Out.append(buffer, n);
    int status = ::pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_path);
    result.Err.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove_all(dir);
    return result;
}

std::string Line(const std::string& out, const std::string& key)
{
    size_t at = out.find("\n" + key + " ");
    if (at == std::string::npos)
        return "";
    size_t start = at + key.size() + 2;
    return out.substr(start, out.find('\n', start) - start);
}

}

TEST(CommandLine, AMoveThatIsNotOfferedEndsTheRunWithCodeTwo)
{
    Result result = RunDuochess({"--headless", "--script", "scene Chess; move e2e4; move e7e5; move e4e5"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find("e4e5 is not offered"), std::string::npos) << result.Err;
    Result nonsense = RunDuochess({"--headless", "--script", "scene Chess; move e9e4"});
    EXPECT_EQ(nonsense.ExitCode, 2);
}

TEST(CommandLine, ARecordOpensAndAGameIsSavedIntoSlotFour)
{
    auto prefs = std::filesystem::temp_directory_path() / ("duochess-e2e-prefs-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefs);
    auto position = reference::Position::FromPieces("Ke1 Ra1 Rh1 ke8 pa7", 5);
    Result result = RunDuochess({"--headless", "--prefs", prefs.string(), "--record", position.Record("From the menu"),
        "--script",
        "dump; move a7a6; move e1c1; press SaveButton; wait 0.3; press SaveNameInput; type Endgame; "
        "press PlusButton; press PlusButton; press PlusButton; press SaveConfirmButton; frames 2"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Line(result.Out, "record"), position.Text());
    EXPECT_EQ(Line(result.Out, "side"), "Black");
    std::ifstream file(prefs);
    ASSERT_TRUE(file) << "no preferences file was written";
    auto json = nlohmann::json::parse(file);
    auto after = reference::Position::FromPieces("Kc1 Rd1 Rh1 ke8 pa6", 7);
    EXPECT_EQ(json.value(duochess::SavedGameKey(3), ""), after.Text() + "%Endgame%0") << json.dump();
    std::filesystem::remove(prefs);
}

TEST(CommandLine, ARecordThatCannotBeReadStartsANewGame)
{
    Result result = RunDuochess({"--headless", "--record", "not a record", "--script", "dump"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(Line(result.Out, "record"), reference::Position::Initial().Text());
}

TEST(CommandLine, ExportWritesTheGamesPgnAndDumpReadsItsMovesAndResult)
{
    auto pgn = std::filesystem::temp_directory_path() / ("duochess-e2e-" + std::to_string(::getpid()) + ".pgn");
    std::filesystem::remove(pgn);
    Result result = RunDuochess({"--headless", "--script",
        "scene Chess; move e2e4; move e7e5; move g1f3; press ResignButtonBlack; press ResignButtonBlack; dump; export " +
            pgn.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Line(result.Out, "san"), "e4 e5 Nf3");
    EXPECT_EQ(Line(result.Out, "result"), "1-0");
    EXPECT_EQ(Line(result.Out, "end"), "Black resigns");
    std::ifstream file(pgn);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("[Result \"1-0\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1. e4 e5 2. Nf3 {Black resigns.} 1-0\n"), std::string::npos) << text;
    std::filesystem::remove(pgn);

    Result nowhere = RunDuochess({"--headless", "--script", "scene Chess; export /no/such/folder/game.pgn"});
    EXPECT_EQ(nowhere.ExitCode, 2);
    EXPECT_NE(nowhere.Err.find("export: cannot write /no/such/folder/game.pgn"), std::string::npos) << nowhere.Err;
}

namespace {

// A short game with a capture, both sides castling and a check.
const char* const ShortGame[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "f8c5", "f3e5", "c6e5",
    "d2d4", "e8g8", "d4c5", "e5c4", "d1d5", "f6d5"};

int SquareOf(const std::string& name) { return reference::ParseSquare(name); }

std::string ByMoves()
{
    std::string script = "scene Chess";
    for (const char* move : ShortGame)
        script += std::string("; move ") + move;
    return script + "; dump";
}

// Each move as a finger drags it: from the piece's square, by the distance
// to its destination in canvas units (a square is 135 across, y up).
std::string ByDrags()
{
    std::string script = "scene Chess";
    for (std::string move : ShortGame) {
        int from = SquareOf(move.substr(0, 2)), to = SquareOf(move.substr(2, 2));
        script += "; drag Board/Square" + std::to_string(from) + " " + std::to_string((to % 8 - from % 8) * 135) + " " +
            std::to_string((to / 8 - from / 8) * 135) + "; wait 0.3";
    }
    return script + "; dump";
}

// Each move with the keys alone: the arrows as the side to move sees the
// board, Enter on the piece and on its destination. The cursor comes up on
// the mover's king and stays where the last move left it.
std::string ByKeys()
{
    std::string script = "scene Chess";
    int cursor = -1;
    int turn = 0;
    auto walk = [&](int target) {
        int toward = turn % 2 == 0 ? 1 : -1;
        if (cursor < 0) {
            script += "; key up";
            cursor = turn % 2 == 0 ? 4 : 60; // where the kings stand as the game starts
        }
        int rows = (target / 8 - cursor / 8) * toward, columns = (target % 8 - cursor % 8) * toward;
        for (; rows > 0; --rows)
            script += "; key up";
        for (; rows < 0; ++rows)
            script += "; key down";
        for (; columns > 0; --columns)
            script += "; key right";
        for (; columns < 0; ++columns)
            script += "; key left";
        cursor = target;
    };
    for (std::string move : ShortGame) {
        walk(SquareOf(move.substr(0, 2)));
        script += "; key enter";
        walk(SquareOf(move.substr(2, 2)));
        script += "; key enter; wait 0.3";
        ++turn;
    }
    return script + "; dump";
}

}

TEST(CommandLine, AGameByDragsAndOneByKeysReachTheRecordOfTheSameMoves)
{
    Result moves = RunDuochess({"--headless", "--script", ByMoves()});
    ASSERT_EQ(moves.ExitCode, 0) << moves.Err;
    EXPECT_EQ(Line(moves.Out, "turn"), "16");
    for (const std::string& script : {ByDrags(), ByKeys()}) {
        Result result = RunDuochess({"--headless", "--script", script});
        ASSERT_EQ(result.ExitCode, 0) << result.Err << script;
        for (const char* key : {"record", "history", "trays", "check", "moves"})
            EXPECT_EQ(Line(result.Out, key), Line(moves.Out, key)) << key << " after " << script;
    }
}

TEST(CommandLine, NamesListWhatAScriptCanPressOnTheMenuAndInTheGame)
{
    Result result = RunDuochess({"--headless", "--script", "names; scene Chess; names"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    std::string menu = result.Out.substr(0, result.Out.find("name Board/"));
    EXPECT_NE(menu.find("name PlayButton\n"), std::string::npos) << result.Out;
    EXPECT_EQ(menu.find("Slot"), std::string::npos) << "the saved games' page is off the screen: " << menu;
    std::string game = result.Out.substr(menu.size());
    for (const char* line : {"name Board/Square12\n", "name Board/Square12/WhitePawn\n", "name Board/Square28\n",
             "name UndoButton\n", "name ExitButton\n"})
        EXPECT_NE(game.find(line), std::string::npos) << line << result.Out;
    // Black's pieces cannot be pressed while White is to move.
    EXPECT_EQ(game.find("BlackPawn"), std::string::npos) << game;
}

TEST(CommandLine, TheRecordThatDumpPrintsOpensTheSamePosition)
{
    Result first = RunDuochess({"--headless", "--script", "scene Chess; move e2e4; move d7d5; move e4d5; dump"});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    std::string record = Line(first.Out, "record");
    Result again = RunDuochess({"--headless", "--record", record, "--script", "dump"});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Err, "");
    for (const char* key : {"record", "turn", "side", "moves", "check"})
        EXPECT_EQ(Line(again.Out, key), Line(first.Out, key)) << key;
}
