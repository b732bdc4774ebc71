// Small worlds for the menu's tests: preferences in memory, fresh for every
// test, and time stepped by hand at 60 frames a second.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "Assets/Game.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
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
struct FreshPreferences {
    duo::PreferencesStore store;
    FreshPreferences() { duo::Preferences::Use(&store); }
    ~FreshPreferences() { duo::Preferences::Use(nullptr); }
    FreshPreferences(const FreshPreferences&) = delete;
    FreshPreferences& operator=(const FreshPreferences&) = delete;
};

// A world with one scene, "Test", built by the given function.
struct SceneWorld {
    FreshPreferences prefs;
    duo::World world;
    explicit SceneWorld(std::function<void(duo::World&)> build, std::function<void()> before_load = {})
    {
        duo::World::SetCurrent(&world);
        duo::Log::Clear();
        if (before_load)
            before_load();
        world.RegisterScene("Test", std::move(build));
        world.OpenSceneNow("Test");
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

    explicit GameWorld(duo::PreferencesStore& store)
    {
        duo::Preferences::Use(&store);
        duo::World::SetCurrent(&world);
        duo::Log::Clear();
        duochess::RegisterScenes(world);
        duochess::AddRunnerSteps(runner);
        world.OpenSceneNow(duochess::FirstScene(world));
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
    duo::SceneObject& Object(const std::string& path) { return runner.Resolve(path); }
};

}
