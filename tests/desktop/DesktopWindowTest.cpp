#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include "Platform/Desktop/Desktop.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "SceneFixture.h"

using namespace duo;
using namespace duo::desktop;
using namespace duo::desktop::test;

namespace {

// Asks the window to close, as its close button does, after some frames.
class Closer : public Component {
public:
    DUO_COMPONENT(Closer)
    int Frames = 0;
    void OnFrame() override
    {
        if (++Frames == 20) {
            SDL_Event quit;
            SDL_zero(quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

}

TEST(DesktopWindow, RunsFramesUntilClosedAndEndsWithCodeZero)
{
    // SDL's offscreen driver stands in for a display, drawn in software (the
    // GL drivers leak at exit, which the leak checker would report).
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No sound from the tests, and none of a sound server's leaks.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Closer* closer = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.SetSize(1080, 1920);
        canvas.Add<Image>().Color = {0.2f, 0.3f, 0.4f, 1};
        closer = &canvas.Add<Closer>();
    });
    Log::Clear();
    WindowOptions options;
    options.Width = 270;
    options.Height = 480;
    int code = RunWindow(scene.world, options);
    SDL_ResetHints();
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (code == 1)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(closer->Frames, 20);
    // The fixture ran the first frame; the window ran the rest, and drew the
    // still scene once, not every frame.
    bool told = false;
    for (const LogEntry& entry : Log::Entries())
        if (entry.Text.find("Window closed: 19 frames") != std::string::npos) {
            told = true;
            EXPECT_NE(entry.Text.find(", 1 of them drawn"), std::string::npos) << entry.Text;
        }
    EXPECT_TRUE(told);
}

namespace {

// Exports a file a few frames in, as the game's export button does, then asks
// the window to close.
class Exporter : public Component {
public:
    DUO_COMPONENT(Exporter)
    int Frames = 0;
    ExportOutcome Outcome;
    void OnFrame() override
    {
        ++Frames;
        if (Frames == 3)
            Outcome = ExportFile({"window-game.pgn", "application/x-chess-pgn", "A game", "1. e4 *\n"});
        if (Frames == 5) {
            SDL_Event quit;
            SDL_zero(quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

}

TEST(DesktopWindow, ExportsIntoTheChosenFolderAndOntoTheClipboard)
{
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string folder = testing::TempDir() + "duochess-window-" + std::to_string(::getpid());
    Exporter* exporter = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.SetSize(1080, 1920);
        exporter = &canvas.Add<Exporter>();
    });
    WindowOptions options;
    options.Width = 270;
    options.Height = 480;
    options.ExportFolder = folder;
    int code = RunWindow(scene.world, options);
    SDL_ResetHints();
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (code == 1)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_EQ(exporter->Outcome.Result, ExportOutcome::Kind::Saved) << exporter->Outcome.Problem;
    EXPECT_EQ(exporter->Outcome.Path, folder + "/window-game.pgn");
    EXPECT_TRUE(exporter->Outcome.Copied);
    std::remove((folder + "/window-game.pgn").c_str());
    std::remove(folder.c_str());
}
