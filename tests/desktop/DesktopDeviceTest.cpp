// Where the desktop keeps exported games, and the clipboard that gets them too.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include "Platform/Desktop/DesktopDevice.h"

using duo::desktop::DesktopDevice;
namespace fs = std::filesystem;

namespace {

// Text is the content of a user-dirs.dirs file, and Folder is what must be read from it when the
// home folder is /home/ann. An empty Folder means that the text names no usable folder.
struct UserDirsCase {
    const char* Text;
    const char* Folder;
};

// Names each case by its text, so that test lists read the same in every build.
void PrintTo(const UserDirsCase& line, std::ostream* out)
{
    // The loop below would print nothing for an empty text, which would leave that case without a
    // readable name.
    if (!*line.Text)
        *out << "an empty file";
    // A newline is written as a backslash and an n, so a text of several lines still prints on
    // one.
    for (const char* c = line.Text; *c; ++c) {
        if (*c == '\n')
            *out << "\\n";
        else
            *out << *c;
    }
}

class UserDirs : public testing::TestWithParam<UserDirsCase> { };

// Sets an environment variable for the length of a test.
class Setting {
public:
    // A null value unsets the variable for the length of the test. The name is kept as a bare
    // pointer, so it must outlive this object; string literals do.
    Setting(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied into a string at once, because the pointer from getenv may not
        // survive the setenv below. m_had tells a variable that was unset from one that was set
        // but empty, so that each is put back as it was.
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Setting()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would put the old value back a second time, perhaps after a later change.
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

}

TEST_P(UserDirs, NamesTheDocumentsFolder)
{
    EXPECT_EQ(DesktopDevice::DocumentsFolderIn(GetParam().Text, "/home/ann"), GetParam().Folder) << GetParam().Text;
}

// $HOME is replaced only as a whole name, so $HOMEWORK/x gives nothing. A slash at the end is
// dropped, spaces around the line are ignored, and relative paths and commented lines count as no
// answer.
INSTANTIATE_TEST_SUITE_P(Lines, UserDirs, testing::Values(
    UserDirsCase {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
    UserDirsCase {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/ann/Dokumente"},
    UserDirsCase {"  XDG_DOCUMENTS_DIR=\"/data/papers/\"  \n", "/data/papers"},
    UserDirsCase {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ann"},
    UserDirsCase {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
    UserDirsCase {"XDG_DOCUMENTS_DIR=relative/path\n", ""},
    UserDirsCase {"XDG_DOCUMENTS_DIR=\"relative\"\n", ""},
    UserDirsCase {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", ""},
    UserDirsCase {"", ""}));

TEST(DesktopDevice, FindsTheDocumentsFolderFromTheEnvironmentOrTheHomeFolder)
{
    // The process id keeps test runs that share the temporary folder apart.
    fs::path config = fs::path(testing::TempDir()) / ("duochess-config-" + std::to_string(::getpid()));
    fs::create_directories(config);
    Setting home("HOME", "/home/ann");
    Setting config_home("XDG_CONFIG_HOME", config.c_str());
    {
        // The variable wins over everything else; the inner block ends its setting before the next
        // checks.
        Setting documents("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(DesktopDevice::DocumentsFolder(), "/srv/docs");
    }
    // Unset explicitly, since the machine running the test may have it. With no user-dirs.dirs
    // yet, the answer falls back to Documents under HOME.
    Setting documents("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(DesktopDevice::DocumentsFolder(), "/home/ann/Documents");
    { std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n"; }
    // The same call gave the fallback a moment ago, so the file has to be read afresh on every
    // call.
    EXPECT_EQ(DesktopDevice::DocumentsFolder(), "/home/ann/Papiers");
    fs::remove_all(config);
}

TEST(DesktopDevice, WritesANewFileInTheChosenFolderAndPutsTheTextOnTheClipboard)
{
    fs::path folder = fs::path(testing::TempDir()) / ("duochess-games-" + std::to_string(::getpid()));
    // A file left in this folder would give the first export a numbered name and fail the path
    // checks.
    fs::remove_all(folder);
    // Both variables must be set before SDL_Init, which picks its drivers from them.
    Setting driver("SDL_VIDEODRIVER", "offscreen");
    // No sound from the tests, and none of a sound server's leaks.
    Setting audio("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    DesktopDevice device(folder.string());
    duo::ExportedFile file {"duochess-2025-03-09-1405.pgn", "application/x-chess-pgn", "A game", "1. e4 e5 *\n"};
    duo::ExportOutcome first = device.ExportFile(file);
    // Exporting the same name again must not overwrite the first file: the second gets -2 before
    // its extension.
    duo::ExportOutcome second = device.ExportFile(file);
    // The clipboard has to be read before SDL_Quit shuts down the video driver that holds it. The
    // returned text belongs to the caller and is released with SDL_free.
    char* clipboard = SDL_GetClipboardText();
    std::string copied = clipboard ? clipboard : "";
    SDL_free(clipboard);
    SDL_Quit();

    EXPECT_EQ(first.Result, duo::ExportOutcome::Kind::Saved) << first.Problem;
    EXPECT_EQ(first.Path, (folder / "duochess-2025-03-09-1405.pgn").string());
    EXPECT_EQ(second.Path, (folder / "duochess-2025-03-09-1405-2.pgn").string());
    EXPECT_TRUE(first.Copied);
    EXPECT_EQ(copied, file.Text);
    std::ifstream in(first.Path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file.Text);
    fs::remove_all(folder);
}

TEST(DesktopDevice, AFolderThatCannotBeMadeIsToldAndNothingIsWritten)
{
    // An ordinary file stands where the parent folder should be, so no folder can be created
    // beneath it, whatever rights the test runs with.
    fs::path file_in_the_way = fs::path(testing::TempDir()) / ("duochess-blocked-" + std::to_string(::getpid()));
    { std::ofstream(file_in_the_way) << "a file"; }
    DesktopDevice device((file_in_the_way / "games").string());
    duo::ExportOutcome outcome = device.ExportFile({"game.pgn", "text/plain", "", "x"});
    EXPECT_FALSE(outcome.Done());
    EXPECT_FALSE(outcome.Problem.empty());
    EXPECT_FALSE(outcome.Copied);
    fs::remove(file_in_the_way);
}
