// Any text as a position record, where outside text reaches the game: opened
// by the game scene (as a slot's play button or --record leaves it in
// "LoadedLevel") and shown by a slot entry of the menu. Nothing may crash, and
// the stored text must be left as it was.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Assets/Game.h"
#include "Platform/Button.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Prefs.h"
#include "Platform/Random.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    std::string record(reinterpret_cast<const char*>(data), size);
    duo::PrefsStore prefs;
    duo::Prefs::Use(&prefs);
    duo::Random::Seed(1);
    duo::Log::Clear();
    {
        duo::World world;
        duo::World::SetCurrent(&world);
        duochess::RegisterScenes(world);
        std::ostringstream out;
        duo::Runner runner(world, out);
        duochess::AddRunnerSteps(runner);

        prefs.SetString("LoadedLevel", record);
        if (world.HasScene("Chess")) {
            world.LoadSceneNow("Chess");
            runner.Frames(3);
            runner.WriteDump(out);
        }
        prefs.SetString("SavedGame4", record);
        if (world.HasScene("Menu")) {
            world.LoadSceneNow("Menu");
            runner.Frames(2);
            runner.WriteDump(out);
            // The slot's play button, wherever the page is: it opens the game or does nothing.
            if (duo::GameObject* play = runner.TryResolve("SavedBoards/Slot4/Play"))
                if (auto* button = play->GetComponent<duo::Button>())
                    button->Press();
            runner.Frames(3);
        }
        if (prefs.GetString("SavedGame4") != record)
            std::abort();
    }
    duo::Prefs::Use(nullptr);
    return 0;
}
