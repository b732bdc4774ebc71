#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

// A small window, enough for the offscreen driver.
WindowOptions SmallWindow()
{
    WindowOptions options;
    options.Width = 270;
    options.Height = 480;
    return options;
}

void PushQuit()
{
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Asks the window to close, as its close button does, after some frames; a
// routine that goes on every frame keeps the world from coming to rest.
class Closer : public Component {
public:
    DUO_COMPONENT(Closer)
    int Frames = 0;
    void OnCreate() override { StartRoutine(Tick()); }
    Routine Tick()
    {
        for (;;)
            co_await NextFrame();
    }
    void OnFrame() override
    {
        if (++Frames == 20)
            PushQuit();
    }
};

// Still, but for one wait of real time, after which it closes the window.
class Sleeper : public Component {
public:
    DUO_COMPONENT(Sleeper)
    int Frames = 0;
    bool Woke = false;
    void OnCreate() override { StartRoutine(Wait()); }
    void OnFrame() override { ++Frames; }
    Routine Wait()
    {
        co_await WaitRealSeconds(0.5);
        Woke = true;
        PushQuit();
    }
};

// The SDL video driver with no display, drawn in software (the GL drivers
// leak at exit, which the leak checker would report), for one test.
class OffscreenVideo {
public:
    OffscreenVideo()
    {
        const char* previous = std::getenv("SDL_VIDEODRIVER");
        m_had = previous != nullptr;
        m_saved = previous ? previous : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // No sound from the tests, and none of a sound server's leaks.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ~OffscreenVideo()
    {
        SDL_ResetHints();
        if (m_had)
            setenv("SDL_VIDEODRIVER", m_saved.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    bool m_had = false;
    std::string m_saved;
};

}

TEST(DesktopWindow, RunsFramesUntilClosedAndEndsWithCodeZero)
{
    OffscreenVideo video;
    Closer* closer = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.SetSize(1080, 1920);
        canvas.Add<Image>().Color = {0.2f, 0.3f, 0.4f, 1};
        closer = &canvas.Add<Closer>();
    });
    Log::Clear();
    WindowOptions options = SmallWindow();
    int code = RunWindow(scene.world, options);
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
        if (Frames == 5)
            PushQuit();
    }
};

}

TEST(DesktopWindow, ExportsIntoTheChosenFolderAndOntoTheClipboard)
{
    OffscreenVideo video;
    std::string folder = testing::TempDir() + "duochess-window-" + std::to_string(::getpid());
    Exporter* exporter = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.SetSize(1080, 1920);
        exporter = &canvas.Add<Exporter>();
    });
    WindowOptions options = SmallWindow();
    options.ExportFolder = folder;
    int code = RunWindow(scene.world, options);
    if (code == 1)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_EQ(exporter->Outcome.Result, ExportOutcome::Kind::Saved) << exporter->Outcome.Problem;
    EXPECT_EQ(exporter->Outcome.Path, folder + "/window-game.pgn");
    EXPECT_TRUE(exporter->Outcome.Copied);
    std::remove((folder + "/window-game.pgn").c_str());
    std::remove(folder.c_str());
}

TEST(DesktopWindow, SleepsWhileStillAndWakesWhenAWaitIsDue)
{
    OffscreenVideo video;
    Sleeper* sleeper = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.SetSize(1080, 1920);
        canvas.Add<Image>().Color = {0.2f, 0.3f, 0.4f, 1};
        sleeper = &canvas.Add<Sleeper>();
    });
    Log::Clear();
    WindowOptions options = SmallWindow();
    // Should the window never wake, this closes it, and the test fails.
    std::atomic<bool> done {false};
    std::thread watchdog([&done] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done)
            PushQuit();
    });
    auto started = std::chrono::steady_clock::now();
    int code = RunWindow(scene.world, options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    done = true;
    watchdog.join();
    if (code == 1)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sleeper->Woke);
    EXPECT_GT(seconds, 0.45);
    EXPECT_LT(seconds, 3.0);
    // Half a second at 60 frames a second would be 30 frames: asleep, the
    // window ran a few to come to rest and one when the wait was due.
    EXPECT_LE(sleeper->Frames, World::RestFrames + 6) << sleeper->Frames;
    bool told = false;
    for (const LogEntry& entry : Log::Entries())
        if (entry.Text.find("Window closed:") != std::string::npos) {
            told = true;
            // The frame the wait was due in, and any the window's own events
            // (shown, exposed) asked for.
            int after_rest = -1;
            size_t at = entry.Text.rfind(", ");
            if (at != std::string::npos)
                std::sscanf(entry.Text.c_str() + at, ", %d after first coming to rest", &after_rest);
            EXPECT_GE(after_rest, 1) << entry.Text;
            EXPECT_LE(after_rest, 3) << entry.Text;
        }
    EXPECT_TRUE(told);
}
