// Files handed out to the player: new files that never replace another nor
// go anywhere but the folder they are meant for, whole-file writes that
// leave nothing torn, and the device's export with and without a backend.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/Device.h"
#include "Platform/FileExport.h"
#include "Platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(testing::TempDir()) / ("duochess-export-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path root;
};

}

TEST_F(Folder, NewFilesTakeTheNextFreeNameAndNeverReplaceOne)
{
    std::string folder = (root / "Documents" / "Chess").string();
    duo::WrittenFile first = duo::CreateTextFile(folder, "game.pgn", "one");
    duo::WrittenFile second = duo::CreateTextFile(folder, "game.pgn", "two");
    ASSERT_TRUE(first.Ok()) << first.Problem;
    ASSERT_TRUE(second.Ok()) << second.Problem;
    EXPECT_EQ(first.Path, folder + "/game.pgn");
    EXPECT_EQ(second.Path, folder + "/game-2.pgn");
    EXPECT_EQ(Read(first.Path), "one");
    EXPECT_EQ(Read(second.Path), "two");
}

TEST_F(Folder, ALinkAtTheNameIsNotWrittenThrough)
{
    fs::path elsewhere = root / "elsewhere.txt";
    { std::ofstream(elsewhere) << "keep"; }
    fs::create_symlink(elsewhere, root / "game.pgn");
    duo::WrittenFile written = duo::CreateTextFile(root.string(), "game.pgn", "new");
    ASSERT_TRUE(written.Ok()) << written.Problem;
    EXPECT_EQ(written.Path, (root / "game-2.pgn").string());
    EXPECT_EQ(Read(elsewhere), "keep");
}

TEST_F(Folder, NamesThatCouldLeaveTheFolderAreRefused)
{
    for (const char* name : {"../game.pgn", "a/b.pgn", ".profile", "", "..", "back\\slash.pgn", "line\nbreak.pgn"}) {
        duo::WrittenFile written = duo::CreateTextFile(root.string(), name, "x");
        EXPECT_FALSE(written.Ok()) << name;
        EXPECT_FALSE(written.Problem.empty()) << name;
    }
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_FALSE(fs::exists(root.parent_path() / "game.pgn"));
}

TEST_F(Folder, AWholeFileWriteReplacesTheFileAndFailsCleanly)
{
    std::string path = (root / "out.pgn").string();
    ASSERT_TRUE(duo::WriteTextFile(path, "first").Ok());
    ASSERT_TRUE(duo::WriteTextFile(path, "second").Ok());
    EXPECT_EQ(Read(path), "second");
    duo::WrittenFile into_folder = duo::WriteTextFile(root.string(), "x");
    EXPECT_FALSE(into_folder.Ok());
    duo::WrittenFile missing = duo::WriteTextFile((root / "no" / "such" / "out.pgn").string(), "x");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Problem.find("cannot write"), std::string::npos) << missing.Problem;
    // Nothing half-written is left behind.
    int files = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(root))
        ++files;
    EXPECT_EQ(files, 1);
}

// The runner's export replaces a plain file and nothing else: whatever else
// is at the name is left exactly as it is, nothing is followed, and no file
// of the player's is used along the way.
TEST_F(Folder, AWholeFileWriteReplacesOnlyAPlainFileAndTouchesNothingElse)
{
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Make; // puts something at the path
        std::function<bool(const fs::path&)> Still; // whether it is still there as it was
        std::string Says;
    };
    auto mine = root / "mine.txt";
    const std::vector<Case> cases {
        {"a link to the player's file", [&](const fs::path& at) { fs::create_symlink(mine, at); },
            [&](const fs::path& at) { return fs::is_symlink(at) && Read(mine) == "mine"; }, "is a symbolic link"},
        {"a link that leads nowhere", [&](const fs::path& at) { fs::create_symlink(root / "nowhere", at); },
            [&](const fs::path& at) { return fs::is_symlink(at) && !fs::exists(root / "nowhere"); },
            "is a symbolic link"},
        {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); },
            [](const fs::path& at) { return fs::is_fifo(at); }, "is a FIFO"},
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); },
            [](const fs::path& at) { return fs::is_directory(at / "inside"); }, "is a folder"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        { std::ofstream(mine) << "mine"; }
        fs::path target = root / "game.pgn";
        c.Make(target);
        duo::WrittenFile written = duo::WriteTextFile(target.string(), "1. e4 *\n");
        EXPECT_FALSE(written.Ok()) << c.What;
        EXPECT_NE(written.Problem.find(target.string() + " " + c.Says + ", not a plain file"), std::string::npos)
            << c.What << ": " << written.Problem;
        EXPECT_TRUE(c.Still(target)) << c.What;
        EXPECT_EQ(Read(mine), "mine") << c.What;
        int files = 0;
        for ([[maybe_unused]] auto& entry : fs::directory_iterator(root))
            ++files;
        EXPECT_EQ(files, 2) << c.What << ": something was left beside it";
    }

    // A device, where the tests may make one (as root): /dev/full's kind.
    fs::path device = root / "full";
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0) {
        duo::WrittenFile written = duo::WriteTextFile(device.string(), "x");
        EXPECT_FALSE(written.Ok());
        EXPECT_NE(written.Problem.find("is a device"), std::string::npos) << written.Problem;
        EXPECT_TRUE(fs::is_character_file(device));
    }

    // The player's own GAME.part beside the file is not the game's to use.
    fs::path game = root / "game.pgn";
    fs::remove_all(game);
    { std::ofstream(game.string() + ".part") << "the player's"; }
    { std::ofstream(game) << "old"; }
    fs::permissions(game, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(duo::WriteTextFile(game.string(), "new").Ok());
    EXPECT_EQ(Read(game), "new");
    EXPECT_EQ(Read(game.string() + ".part"), "the player's");
    EXPECT_EQ(fs::status(game).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Folder, TheDeviceExportsThroughItsBackendAndCountsEveryRequest)
{
    duo::Device device;
    duo::ExportedFile file {"game.pgn", "application/x-chess-pgn", "A game", "1. e4 *\n"};
    duo::ExportOutcome none = device.ExportFile(file);
    EXPECT_FALSE(none.Done());
    EXPECT_FALSE(none.Problem.empty());

    std::string path = (root / "runner.pgn").string();
    duo::FileExport to_file(path, nullptr);
    device.Use(&to_file);
    duo::ExportOutcome saved = device.ExportFile(file);
    EXPECT_EQ(saved.Result, duo::ExportOutcome::Kind::Saved);
    EXPECT_EQ(saved.Path, path);
    EXPECT_EQ(Read(path), "1. e4 *\n");
    EXPECT_EQ(device.Exports(), 2);
}
