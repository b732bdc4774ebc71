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
#include "Platform/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    std::string record(reinterpret_cast<const char*>(data), size);
    {
        FuzzGame game;
        duo::World& world = game.world;
        duo::Runner& runner = game.runner;
        duo::PrefsStore& prefs = game.prefs;
        std::ostringstream& out = game.out;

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
    return 0;
}
