// Small worlds for the menu's tests: preferences in memory, fresh for every
// test, and time stepped by hand at 60 frames a second.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "Assets/Game.h"
#include "Platform/Log.h"
#include "Platform/Prefs.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace duochess::test {

constexpr double Frame = 1.0 / 60.0;

// How many lines of the log begin with `start`.
inline int LogLines(std::string_view start)
{
    int lines = 0;
    for (const auto& entry : duo::Log::Entries())
        lines += entry.Text.starts_with(start);
    return lines;
}

// Installs an empty in-memory store for the life of the test.
struct FreshPrefs {
    duo::PrefsStore store;
    FreshPrefs() { duo::Prefs::Use(&store); }
    ~FreshPrefs() { duo::Prefs::Use(nullptr); }
    FreshPrefs(const FreshPrefs&) = delete;
    FreshPrefs& operator=(const FreshPrefs&) = delete;
};

// A world with one scene, "Test", built by the given function.
struct SceneWorld {
    FreshPrefs prefs;
    duo::World world;
    explicit SceneWorld(std::function<void(duo::World&)> build, std::function<void()> before_load = {})
    {
        duo::World::SetCurrent(&world);
        duo::Log::Clear();
        if (before_load)
            before_load();
        world.RegisterScene("Test", std::move(build));
        world.LoadSceneNow("Test");
    }
    void Frames(int n)
    {
        for (int k = 0; k < n; ++k)
            world.RunFrame(Frame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / Frame + 0.5)); }
};

// The game as the executable runs it, headless, from its first scene. A
// second game on the same store is a restart.
struct GameWorld {
    duo::World world;
    std::ostringstream out;
    duo::Runner runner {world, out};

    explicit GameWorld(duo::PrefsStore& store)
    {
        duo::Prefs::Use(&store);
        duo::World::SetCurrent(&world);
        duo::Log::Clear();
        duochess::RegisterScenes(world);
        duochess::AddRunnerSteps(runner);
        world.LoadSceneNow(duochess::FirstScene(world));
        runner.Frames(1);
    }
    void Run(const std::string& script) { runner.RunScript(script); }
    // The lines of one dump.
    std::string Dump()
    {
        out.str("");
        runner.RunStep("dump");
        return out.str();
    }
    // The rest of the dump line that starts with `key` and a space.
    std::string DumpLine(const std::string& key)
    {
        std::istringstream lines(Dump());
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(key + " "))
                return line.substr(key.size() + 1);
        return "(no " + key + " line)";
    }
    duo::GameObject& Object(const std::string& path) { return runner.Resolve(path); }
};

}
