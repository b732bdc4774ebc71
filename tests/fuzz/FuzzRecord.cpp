// Any text as a position record, where outside text reaches the game: opened
// by the game scene (as a slot's play button or --record leaves it in
// "LoadedLevel") and shown by a slot entry of the menu. Nothing may crash,
// the stored text must be left as it was, and the game and the menu must
// agree with the record reader: a record it accepts opens on its position, a
// slot it accepts plays, and anything else leaves the game on its new game
// and the menu where it was.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "FuzzGame.h"
#include "Platform/Button.h"
#include "Platform/SceneObject.h"
#include "Platform/Utf8.h"

namespace {

// The position the game scene shows, once its pieces are placed.
std::string Shown(duo::World& world)
{
    auto* board = world.FindInScene<duochess::Board>();
    return board && world.SceneName() == "Chess" ? board->SaveBoard() : "";
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    std::string record(reinterpret_cast<const char*>(data), size);
    // What the game scene shows when it opens no record.
    static const std::string new_game = [] {
        FuzzGame fresh;
        fresh.world.OpenSceneNow("Chess");
        fresh.runner.Frames(3);
        return Shown(fresh.world);
    }();
    {
        FuzzGame game;
        duo::World& world = game.world;
        duo::Runner& runner = game.runner;
        duo::PreferencesStore& prefs = game.prefs;
        std::ostringstream& out = game.out;

        prefs.WriteText(duochess::LoadedLevelKey, record);
        if (world.HasScene("Chess")) {
            world.OpenSceneNow("Chess");
            runner.Frames(3);
            auto opened = duochess::PositionRecord::ReadOpenGame(prefs.ReadText(duochess::LoadedLevelKey));
            if (Shown(world) != (opened ? opened->PositionText() : new_game))
                std::abort();
            runner.WriteDump(out);
        }
        prefs.WriteText(duochess::SavedGameKey(4), record);
        if (world.HasScene("Menu")) {
            world.OpenSceneNow("Menu");
            runner.Frames(2);
            runner.WriteDump(out);
            // The slot's play button, wherever the page is: it opens the game
            // on the slot's position, or does nothing.
            if (duo::SceneObject* play = runner.TryResolve("SavedBoards/Slot4/Play"))
                if (auto* button = play->Get<duo::Button>())
                    button->Press();
            runner.Frames(3);
            // The store keeps text as UTF-8, so the slot holds the record as stored.
            auto slot = duochess::PositionRecord::ReadSlot(prefs.ReadText(duochess::SavedGameKey(4)));
            if (slot ? Shown(world) != slot->PositionText() : world.SceneName() != "Menu")
                std::abort();
        }
        if (prefs.ReadText(duochess::SavedGameKey(4)) != duo::ValidUtf8(record))
            std::abort();
    }
    return 0;
}
