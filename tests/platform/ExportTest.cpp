// Files handed out to the player: new files that never replace another nor
// go anywhere but the folder they are meant for, whole-file writes that
// leave nothing torn, and the device's export with and without a backend.
#include <filesystem>
#include <fstream>
#include <iterator>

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
