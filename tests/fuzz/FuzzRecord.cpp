// Any text as a position record, where outside text reaches the game: opened
// by the game scene (as a slot's play button or --record leaves it in
// "LoadedLevel") and shown by a slot entry of the menu. Nothing may crash, and
// the stored text must be left as it was.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzGame.h"
#include "Platform/Button.h"
#include "Platform/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    std::string record(reinterpret_cast<const char*>(data), size);
    {
        FuzzGame game;
        duo::World& world = game.world;
        duo::Runner& runner = game.runner;
        duo::PreferencesStore& prefs = game.prefs;
        std::ostringstream& out = game.out;

        prefs.WriteText("LoadedLevel", record);
        if (world.HasScene("Chess")) {
            world.OpenSceneNow("Chess");
            runner.Frames(3);
            runner.WriteDump(out);
        }
        prefs.WriteText("SavedGame4", record);
        if (world.HasScene("Menu")) {
            world.OpenSceneNow("Menu");
            runner.Frames(2);
            runner.WriteDump(out);
            // The slot's play button, wherever the page is: it opens the game or does nothing.
            if (duo::SceneObject* play = runner.TryResolve("SavedBoards/Slot4/Play"))
                if (auto* button = play->Get<duo::Button>())
                    button->Press();
            runner.Frames(3);
        }
        if (prefs.ReadText("SavedGame4") != record)
            std::abort();
    }
    return 0;
}
