// Kills a process in the middle of its preference saves, many times, and
// checks that the file on disk is always a whole file: the old one or the new.

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/FilePreferences.h"

using namespace duo;
namespace fs = std::filesystem;

namespace {

// A record that shows at once whether it arrived whole: a generation number
// and a body derived from it.
std::string Generation(int n)
{
    std::string body(3000 + (n % 7) * 500, static_cast<char>('a' + n % 26));
    return std::to_string(n) + ":" + body + ":" + std::to_string(n);
}

bool IsWhole(const std::string& value, int& generation)
{
    auto colon = value.find(':');
    if (colon == std::string::npos)
        return false;
    generation = std::stoi(value.substr(0, colon));
    return value == Generation(generation);
}

}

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
        ASSERT_TRUE(after.SetAside().empty()) << "round " << round << ": the file was torn";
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
