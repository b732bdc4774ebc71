// Any text as a headless script, run against the game's own scenes: a step
// either works or is refused with a runner error, and nothing crashes.

#include <cstdint>
#include <string>

#include "Assets/Scripts/ScoreSheet.h"
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    {
        FuzzGame game;
        duo::World& world = game.world;
        duo::Runner& runner = game.runner;
        if (world.HasScene(duochess::FirstScene(world)))
            world.OpenSceneNow(duochess::FirstScene(world));
        // Long waits only cost time; keep each input quick.
        runner.AddStep("wait", [](duo::Runner& r, std::string_view) { r.Frames(30); });
        runner.AddStep("frames", [](duo::Runner& r, std::string_view) { r.Frames(5); });
        // The export step writes wherever a script names; here the game's PGN
        // is only made, so no input ever writes a file.
        runner.AddStep("export", [](duo::Runner& r, std::string_view) {
            if (auto* sheet = r.GameWorld().FindInScene<duochess::ScoreSheet>())
                (void)sheet->Pgn().Text();
        });
        try {
            runner.RunScript(script);
        } catch (const duo::RunnerError&) {
        }
        world.RunFrame(1.0 / 60);
    }
    return 0;
}
