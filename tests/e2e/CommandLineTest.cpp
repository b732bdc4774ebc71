// The duochess executable: scripted moves, records, a saved slot in the
// preferences file, and the exit code of a move that is not offered.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Assets/Scripts/PreferenceKeys.h"
#include "PrefsFiles.h"
#include "ReferenceChess.h"

namespace {

using prefstest::TempDir;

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

// Runs duochess with `args`; a run that takes more than 30 seconds is stopped.
Result RunDuochess(const std::vector<std::string>& args)
{
    static int runs = 0;
    auto dir = std::filesystem::temp_directory_path() /
        ("duochess-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(dir);
    auto err_path = dir / "stderr.txt";
    std::string command = "timeout 30 " + Quoted(DUOCHESS_EXECUTABLE);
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
    std::filesystem::remove(prefs.string() + ".lock");
}

TEST(CommandLine, ARecordThatCannotBeReadStartsANewGameAndSaysSo)
{
    for (std::string record : {std::string("not a record"), reference::Position::FromPieces("Ke1 Pa8 ke8", 1).Record()}) {
        Result result = RunDuochess({"--headless", "--record", record, "--script", "dump"});
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(Line(result.Out, "record"), reference::Position::Initial().Text());
        EXPECT_TRUE(Line(result.Out, "notice").starts_with("The saved game could not be opened: ")) << result.Out;
    }
}

// The position text that dump prints and the record with a name are refused
// for the same reason, whatever is wrong with the position.
TEST(CommandLine, ARefusedPositionGivesTheSameReasonWithAndWithoutAName)
{
    struct Case {
        const char* Pieces;
        int Turn;
        const char* Reason;
    };
    const std::vector<Case> cases {
        {"Ke1 Pa8 ke8", 1, "a pawn stands on its first or last row"},
        {"Ke1 Kd1 ke8", 0, "it must hold exactly one king of each colour"},
        {"Ke1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3 ke8", 0, "one colour has more than eight pawns"},
        {"Ke1 Re7 ke8", 0, "the king of the side that is not to move is in check"},
    };
    for (const Case& c : cases) {
        auto position = reference::Position::FromPieces(c.Pieces, c.Turn);
        for (const std::string& record : {position.Text(), position.Record("Named")}) {
            Result result = RunDuochess({"--headless", "--record", record, "--script", "dump"});
            EXPECT_EQ(result.ExitCode, 0) << record;
            EXPECT_EQ(Line(result.Out, "notice"),
                "The saved game could not be opened: " + std::string(c.Reason) + ". A new game starts instead.")
                << record;
        }
    }
}

TEST(CommandLine, ABadValueIsAUsageErrorWithCodeTwo)
{
    const std::vector<std::vector<std::string>> usages {
        {"--screenshot-width", "5"},
        {"--screenshot-width", "wide"},
        {"--no-such-option"},
        {"--script-file", "/no/such/file"},
        {"--headless", "--script", "no-such-step"},
    };
    for (const auto& args : usages)
        EXPECT_EQ(RunDuochess(args).ExitCode, 2) << args[0];
    EXPECT_EQ(RunDuochess({"--help"}).ExitCode, 0);
}

TEST(CommandLine, AnErrorQuotesOnlyTheStartOfARunawayStep)
{
    auto script = std::filesystem::temp_directory_path() / ("duochess-e2e-script-" + std::to_string(::getpid()));
    std::ofstream(script) << "press " << std::string(1 << 20, 'x') << "\n";
    Result result = RunDuochess({"--headless", "--script-file", script.string()});
    std::filesystem::remove(script);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_LT(result.Err.size(), 400u) << result.Err.substr(0, 400);
    EXPECT_NE(result.Err.find("xxx...' (1048576 bytes)"), std::string::npos) << result.Err.substr(0, 400);
}

// Only a regular file is the game's to read and replace: anything else stops
// a run without a window at once, with code 2, and is left as it was.
TEST(CommandLine, APreferencesPathThatIsNotAFileEndsTheRunWithCodeTwo)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path / "folder.json" / "inside");
    prefstest::WriteRaw(dir.path / "folder.json" / "mine.txt", "mine");
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    for (std::string path : {dir / "folder.json", dir / "fifo.json", std::string("/dev/full")}) {
        Result result = RunDuochess({"--headless", "--prefs", path, "--script", "dump"});
        EXPECT_EQ(result.ExitCode, 2) << path;
        EXPECT_EQ(result.Out, "") << path;
        EXPECT_NE(result.Err.find("cannot keep preferences: " + path + " is "), std::string::npos) << result.Err;
    }
    EXPECT_EQ(prefstest::Names(dir.path), (std::vector<std::string> {"fifo.json", "folder.json"}));
    EXPECT_EQ(prefstest::Names(dir.path / "folder.json"), (std::vector<std::string> {"inside", "mine.txt"}));
}

namespace {
// A script that saves the game after one move into `slot` (0 to 9) under `name`.
std::string SaveScript(int slot, const std::string& name)
{
    std::string script = "scene Chess; move e2e4; press SaveButton; wait 0.3; press SaveNameInput; type " + name;
    for (int i = 0; i < slot; ++i)
        script += "; press PlusButton";
    return script + "; press SaveConfirmButton; frames 2; dump";
}

std::string SlotName(const std::string& prefs, int slot)
{
    std::ifstream file(prefs);
    auto json = nlohmann::json::parse(file, nullptr, false);
    std::string record = json.is_object() ? json.value(duochess::SavedGameKey(slot), "") : "";
    size_t first = record.find('%');
    size_t second = first == std::string::npos ? first : record.find('%', first + 1);
    size_t third = second == std::string::npos ? second : record.find('%', second + 1);
    return third == std::string::npos ? "" : record.substr(second + 1, third - second - 1);
}
}

// Two copies of the game saving different slots into one file at the same
// moment both keep their save, every time.
TEST(CommandLine, TwoRunsSavingDifferentSlotsAtOnceKeepBoth)
{
    TempDir dir;
    std::string prefs = dir / "prefs.json";
    for (int round = 0; round < 4; ++round) {
        std::string first = "First" + std::to_string(round);
        std::string second = "Second" + std::to_string(round);
        std::string command = "timeout 30 " + Quoted(DUOCHESS_EXECUTABLE) + " --headless --prefs " + Quoted(prefs);
        FILE* a = ::popen((command + " --script " + Quoted(SaveScript(1, first)) + " >/dev/null").c_str(), "r");
        FILE* b = ::popen((command + " --script " + Quoted(SaveScript(2, second)) + " >/dev/null").c_str(), "r");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(::pclose(a), 0);
        EXPECT_EQ(::pclose(b), 0);
        EXPECT_EQ(SlotName(prefs, 1), first) << "round " << round;
        EXPECT_EQ(SlotName(prefs, 2), second) << "round " << round;
    }
}

// The save of a player on a full disk: the notice says why, the save panel
// stays, the run says it failed, and the slot keeps its old save.
TEST(CommandLine, ASaveOnAFullDiskSaysWhyAndKeepsTheOldSave)
{
    TempDir dir;
    std::string report = prefstest::InChild([&]() -> std::string {
        std::string why = prefstest::MountSmallDisk(dir.path.string(), "256k");
        if (!why.empty())
            return "SKIP: " + why + " (a full filesystem needs a tmpfs of the test's own)";
        std::string prefs = dir / "prefs.json";
        Result old_save = RunDuochess({"--headless", "--prefs", prefs, "--script", SaveScript(0, "Old")});
        if (old_save.ExitCode != 0 || SlotName(prefs, 0) != "Old")
            return "the first save failed: " + old_save.Err;
        prefstest::FillDisk(dir.path.string());
        Result result = RunDuochess({"--headless", "--prefs", prefs, "--script", SaveScript(0, "New")});
        std::string notice = Line(result.Out, "notice");
        if (notice != "The game was not saved: there is no space left on the disk.")
            return "the notice reads: " + notice + "\n" + result.Out;
        if (Line(result.Out, "moves") != "" || Line(result.Out, "scene") != "")
            return "the save panel is not open over the board in the game:\n" + result.Out;
        if (result.ExitCode != 1)
            return "the run ended with code " + std::to_string(result.ExitCode);
        if (result.Err.find("could not be stored: there is no space left on the disk") == std::string::npos)
            return "the run did not say why: " + result.Err;
        if (SlotName(prefs, 0) != "Old")
            return "the old save is gone";
        return "";
    }, 60);
    if (report.starts_with("SKIP: "))
        GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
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

    // What is not a plain file is left as it is, and the run says why.
    TempDir dir;
    std::string fifo = dir / "fifo.pgn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Result refused = RunDuochess({"--headless", "--script", "scene Chess; export " + fifo});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_NE(refused.Err.find("export: " + fifo + " is a FIFO, not a plain file; it is left as it is"),
        std::string::npos)
        << refused.Err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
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

// The clock chosen in the menu's settings, then a game in which White
// waits 61 seconds on their move: Black wins on time.
TEST(CommandLine, WithTheOneMinuteClockWhiteWaitingSixtyOneSecondsLoses)
{
    Result result = RunDuochess({"--headless", "--script",
        "press SettingsButton; wait 0.6; press Clock1; press SettingsCloseButton; wait 0.6; press PlayButton; "
        "frames 2; move e2e4; move e7e5; wait 61; dump"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Line(result.Out, "end"), "Black wins!");
    EXPECT_EQ(Line(result.Out, "result"), "0-1");
    std::string clock = Line(result.Out, "clock");
    EXPECT_EQ(clock.substr(0, 4), "0.0 ") << clock;
    EXPECT_EQ(Line(result.Out, "sound"), "end");
}

// With --prefs a headless run keeps the game it ends in, as the window does;
// without, it keeps nothing of it.
TEST(CommandLine, AGameTheRunEndsInContinuesOnTheNextRunWithTheSamePreferences)
{
    TempDir dir;
    std::string prefs = dir / "prefs.json";
    const std::string moves = "press PlayButton; move e2e4; move d7d5; move e4d5; move g8f6; dump";
    Result first = RunDuochess({"--headless", "--prefs", prefs, "--script", moves});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    Result before = RunDuochess({"--headless", "--script", "scene Chess; move e2e4; move d7d5; move e4d5; dump"});

    Result menu = RunDuochess({"--headless", "--prefs", prefs, "--script", "dump"});
    EXPECT_EQ(Line(menu.Out, "resume"), "yes");
    Result next = RunDuochess({"--headless", "--prefs", prefs, "--script", "press ContinueButton; wait 0.3; dump"});
    ASSERT_EQ(next.ExitCode, 0) << next.Err;
    for (const char* key : {"record", "side", "trays", "history", "moves"})
        EXPECT_EQ(Line(next.Out, key), Line(first.Out, key)) << key;
    Result undone = RunDuochess(
        {"--headless", "--prefs", prefs, "--script", "press ContinueButton; wait 0.3; press UndoButton; wait 0.6; dump"});
    for (const char* key : {"record", "side", "trays", "history", "moves"})
        EXPECT_EQ(Line(undone.Out, key), Line(before.Out, key)) << key;

    Result unkept = RunDuochess({"--headless", "--script", moves});
    ASSERT_EQ(unkept.ExitCode, 0) << unkept.Err;
    EXPECT_EQ(Line(RunDuochess({"--headless", "--script", "dump"}).Out, "resume"), "no");
}
