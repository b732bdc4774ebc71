// Any text as a headless script, run against the game's own scenes: a step
// either works or is refused with a runner error, and nothing crashes.

#include <cstdint>
#include <sstream>
#include <string>

#include "Assets/Game.h"
#include "Platform/Log.h"
#include "Platform/Prefs.h"
#include "Platform/Random.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    duo::PrefsStore prefs;
    duo::Prefs::Use(&prefs);
    duo::Random::Seed(1);
    duo::Log::Clear();
    {
        duo::World world;
        duo::World::SetCurrent(&world);
        duochess::RegisterScenes(world);
        if (world.HasScene(duochess::FirstScene(world)))
            world.LoadSceneNow(duochess::FirstScene(world));
        std::ostringstream out;
        duo::Runner runner(world, out);
        duochess::AddRunnerSteps(runner);
        // Long waits only cost time; keep each input quick.
        runner.AddStep("wait", [](duo::Runner& r, std::string_view) { r.Frames(30); });
        runner.AddStep("frames", [](duo::Runner& r, std::string_view) { r.Frames(5); });
        try {
            runner.RunScript(script);
        } catch (const duo::RunnerError&) {
        }
        world.RunFrame(1.0 / 60);
    }
    duo::Prefs::Use(nullptr);
    return 0;
}
