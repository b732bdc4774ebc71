/*
 * Registers one callback that writes the state as lines of a keyword and its value. The page and
 * resume lines appear only when their component is found in the scene, while the theme and slots
 * come from the preferences, whichever scene is open.
 */
#include "Assets/Scenes/MenuRunnerSteps.h"

#include <ostream>
#include <string>

#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PageSwipe.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace duochess {

void AddMenuRunnerSteps(duo::Runner& runner)
{
    runner.AddDump([](duo::Runner& r, std::ostream& out) {
        if (auto* swipe = r.GameWorld().FindInScene<PageSwipe>())
            out << "page " << swipe->currentPage << "\n";
        // In the menu: whether it offers to continue a game in progress.
        if (auto* menu = r.GameWorld().FindInScene<MenuUI>())
            out << "resume " << (menu->OffersContinue() ? "yes" : "no") << "\n";
        // The stored number is printed unchecked: a stored -1 shows as -1 here, though StoredTheme
        // in the menu scene turns it into 0.
        out << "theme " << duo::Preferences::ReadInt(SelectedColorKey, 0) << "\n";
        for (int i = 0; i < SlotCount; ++i) {
            std::string raw = duo::Preferences::ReadText(SavedGameKey(i), "");
            if (raw.empty()) {
                // Empty text has two cases: the slot is reported as damaged if HoldsNoText is true
                // for it, and otherwise gets no line.
                if (SavedBoard::HoldsNoText(i))
                    out << "damaged " << i << "\n";
                continue;
            }
            if (auto record = PositionRecord::ReadSlot(raw))
                out << "slot " << i << " " << SavedBoard::DisplayName(record->Name, std::string::npos) << "\n";
            else
                out << "damaged " << i << "\n";
        }
        // Whichever scene is open: the notice a player sees, if any.
        auto* notice = r.GameWorld().FindInScene<Notice>();
        // A missing notice and one that is not showing both print "none".
        out << "notice " << (notice && notice->IsShowing() ? notice->ShownText() : "none") << "\n";
        // The last sound the game asked for, in either scene.
        const std::string& sound = r.GameWorld().Services().LastSound();
        out << "sound " << (sound.empty() ? "none" : sound) << "\n";
    });
}

}
