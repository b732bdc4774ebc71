#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/FilePreferences.h"
#include "Platform/Log.h"

using namespace duo;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() / ("duochess-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

void WriteRaw(const fs::path& p, const std::string& content)
{
    std::ofstream out(p, std::ios::binary);
    out << content;
}

}

TEST(PreferencesStore, MissingKeysAndKeysOfTheOtherKindReadAsDefaults)
{
    PreferencesStore store;
    EXPECT_EQ(store.ReadInt("SelectedColor"), 0);
    EXPECT_EQ(store.ReadText("LoadedLevel"), "");
    store.WriteText("SavedGame3", "x");
    EXPECT_EQ(store.ReadInt("SavedGame3", 7), 7);
    store.WriteInt("SelectedColor", 2);
    EXPECT_EQ(store.ReadText("SelectedColor"), "");
    EXPECT_EQ(store.ReadInt("SelectedColor"), 2);
}

TEST(FilePreferences, ValuesSurviveARestart)
{
    TempDir dir;
    std::string path = (dir.path / "sub" / "prefs.json").string();
    {
        FilePreferences prefs(path);
        prefs.WriteInt("SelectedColor", 3);
        prefs.WriteText("SavedGame0", "40000000%0%Caf\xc3\xa9%3");
        prefs.WriteText("LoadedLevel", "");
        EXPECT_TRUE(prefs.LastWriteOk());
    }
    FilePreferences again(path);
    EXPECT_EQ(again.ReadInt("SelectedColor"), 3);
    EXPECT_EQ(again.ReadText("SavedGame0"), "40000000%0%Caf\xc3\xa9%3");
    EXPECT_TRUE(again.Contains("LoadedLevel"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(FilePreferences, ADamagedFileIsMovedAsideAndDefaultsAreUsed)
{
    for (std::string damaged : {std::string("{\"SelectedColor\": 2, \"SavedGame1\": \"abc"), std::string("\x00\xff garbage", 10),
             std::string("[1, 2, 3]"), std::string("{\"SelectedColor\": [1]}")}) {
        TempDir dir;
        fs::path path = dir.path / "prefs.json";
        WriteRaw(path, damaged);
        Log::Clear();
        FilePreferences prefs(path.string());
        EXPECT_EQ(prefs.ReadInt("SelectedColor"), 0);
        ASSERT_FALSE(prefs.SetAside().empty());
        std::ifstream kept(prefs.SetAside(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, damaged);
        ASSERT_FALSE(Log::Entries().empty());
        EXPECT_EQ(Log::Entries().back().Level, LogLevel::Error);
        EXPECT_FALSE(fs::exists(path));

        // The game goes on and writes a fresh file.
        prefs.WriteInt("SelectedColor", 1);
        EXPECT_EQ(FilePreferences(path.string()).ReadInt("SelectedColor"), 1);
    }
}

TEST(FilePreferences, AnEmptyFileIsDamagedToo)
{
    TempDir dir;
    fs::path path = dir.path / "prefs.json";
    WriteRaw(path, "");
    FilePreferences prefs(path.string());
    EXPECT_FALSE(prefs.SetAside().empty());
}
