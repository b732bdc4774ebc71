// Copies of the game killed in the middle of their saves, one alone and two
// saving into one file at the same time, many rounds: no save is ever lost,
// and the file on disk is always a whole, readable one.

#include <chrono>
#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/FilePreferences.h"
#include "PrefsFiles.h"

using namespace duo;
using namespace prefstest;

namespace {

// A value that shows at once whether it arrived whole: a generation number
// and a body derived from it.
std::string Generation(int n)
{
    std::string body(1500 + (n % 7) * 300, static_cast<char>('a' + n % 26));
    return std::to_string(n) + ":" + body + ":" + std::to_string(n);
}

int GenerationOf(const std::string& value)
{
    auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 9)
        return -1;
    int n = std::stoi(value.substr(0, colon));
    return value == Generation(n) ? n : -1;
}

bool IsWhole(const std::string& value, int& generation)
{
    generation = GenerationOf(value);
    return generation >= 0;
}

// Copy `copy` (0 or 1) owns slots 5 * copy to 5 * copy + 4. It writes
// generation `from`, `from` + 1, ... into each of them in turn, forever or
// for `writes` writes, and tells the parent through `ready` when it starts.
[[noreturn]] void Writer(const std::string& path, int copy, int from, int writes, int ready, int go)
{
    FilePreferences prefs(path);
    char byte = 0;
    ssize_t ignored = ::write(ready, "r", 1);
    ignored = ::read(go, &byte, 1);
    (void)ignored;
    for (int n = 0; writes < 0 || n < writes; ++n) {
        int slot = 5 * copy + n % 5;
        if (!prefs.WriteText("SavedGame" + std::to_string(slot), Generation(from + n / 5)))
            ::_exit(3);
    }
    // A write that found the other copy writing waits; the game writes what
    // waits as it ends.
    if (!prefs.FinishWaitingWrites())
        ::_exit(3);
    ::_exit(0);
}

}

// One copy killed in the middle of its saves, many times.
TEST(PreferencesCrash, AKilledWriterLeavesTheOldOrTheNewFileNeverATornOne)
{
    fs::path dir = fs::temp_directory_path() / ("duochess-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    {
        FilePreferences first(path);
        first.WriteText("SavedGame0", Generation(0));
        first.WriteInt("SelectedColor", 0);
    }

    std::mt19937 random(12345);
    int last_seen = 0;
    int last_color = 0;
    for (int round = 0; round < 40; ++round) {
        int start = last_seen + 1;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FilePreferences prefs(path);
            for (int n = start;; ++n) {
                prefs.WriteText("SavedGame0", Generation(n));
                prefs.WriteInt("SelectedColor", n % 8);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(200, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        FilePreferences after(path);
        ASSERT_EQ(after.Opening().What, OpeningNews::Finding::Clean) << "round " << round << ": the file was torn";
        int generation = -1;
        ASSERT_TRUE(IsWhole(after.ReadText("SavedGame0"), generation)) << "round " << round;
        EXPECT_GE(generation, last_seen);
        // Each change is saved whole, so the colour is the one written with this
        // generation, with the one before it, or (first save of a round) the
        // colour the last round left.
        int color = after.ReadInt("SelectedColor");
        EXPECT_TRUE(color == generation % 8 || color == (generation + 7) % 8 || color == last_color) << "round " << round;
        last_seen = generation;
        last_color = color;
    }
    fs::remove_all(dir);
}

TEST(PreferencesStress, TwoCopiesSavingAtOnceLoseNothingEvenWhenKilled)
{
    TempDir dir;
    std::string path = dir / "prefs.json";
    std::mt19937 random(20240611);
    // What each slot must hold at least, from the writes known to be done.
    std::vector<int> least(10, -1);
    constexpr int Rounds = 60;
    constexpr int WritesPerRound = 10;
    for (int round = 0; round < Rounds; ++round) {
        // Every third round one copy is killed at a random moment.
        bool kill_one = round % 3 == 2;
        int victim = static_cast<int>(random() % 2);
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t copies[2];
        for (int copy = 0; copy < 2; ++copy) {
            copies[copy] = ::fork();
            ASSERT_GE(copies[copy], 0);
            if (copies[copy] == 0) {
                ::close(ready[0]);
                ::close(go[1]);
                ::alarm(60);
                bool endless = kill_one && copy == victim;
                Writer(path, copy, round * 1000, endless ? -1 : WritesPerRound, ready[1], go[0]);
            }
        }
        ::close(ready[1]);
        ::close(go[0]);
        char byte;
        for (int copy = 0; copy < 2; ++copy)
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        // A reader at the same time only ever finds a whole file.
        auto until = std::chrono::steady_clock::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
        do {
            if (round == 0 && !fs::exists(path))
                continue;
            FilePreferences reader(path);
            ASSERT_EQ(reader.Opening().What, OpeningNews::Finding::Clean) << "round " << round << ": a reader saw a torn file";
            ASSERT_FALSE(reader.Values().empty()) << "round " << round << ": a reader saw an empty file";
        } while (std::chrono::steady_clock::now() < until);
        if (kill_one)
            ::kill(copies[victim], SIGKILL);
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            ::waitpid(copies[copy], &status, 0);
            bool killed = kill_one && copy == victim;
            if (!killed) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "round " << round << ": copy " << copy << " could not save";
                for (int slot = 5 * copy; slot < 5 * copy + 5; ++slot)
                    least[static_cast<size_t>(slot)] = round * 1000 + WritesPerRound / 5 - 1;
            }
        }
        ::close(ready[0]);
        ::close(go[1]);

        std::string raw = ReadRaw(path);
        ASSERT_FALSE(raw.empty()) << "round " << round << ": the file is empty";
        FilePreferences after(path);
        ASSERT_EQ(after.Opening().What, OpeningNews::Finding::Clean) << "round " << round << ": " << raw.substr(0, 200);
        for (int slot = 0; slot < 10; ++slot) {
            std::string value = after.ReadText("SavedGame" + std::to_string(slot));
            int generation = value.empty() ? -1 : GenerationOf(value);
            ASSERT_TRUE(value.empty() || generation >= 0) << "round " << round << ": slot " << slot << " is torn";
            // A killed copy's slots hold whatever it last finished, never less
            // than what earlier rounds finished.
            EXPECT_GE(generation, least[static_cast<size_t>(slot)]) << "round " << round << ": slot " << slot << " lost a save";
            least[static_cast<size_t>(slot)] = std::max(least[static_cast<size_t>(slot)], generation);
        }
    }
    // A kill can leave a temporary file; the next write clears it away.
    EXPECT_TRUE(FilePreferences(path).WriteInt("SelectedColor", 1));
    EXPECT_EQ(Names(dir.path), (std::vector<std::string> {"prefs.json", "prefs.json.lock"}));
}
