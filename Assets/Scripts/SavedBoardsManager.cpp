/*
 * Hands each slot entry its stored text, its index and whether its key holds something other than
 * text, then shows the entry's object.
 */
#include "Assets/Scripts/SavedBoardsManager.h"

#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "Platform/SceneObject.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"

namespace duochess {

void SavedBoardsManager::OnCreate()
{
    for (int i = 0; i < SlotCount; ++i) {
        duo::SceneObject* child = Owner().Child(i);
        auto* entry = child ? child->Get<SavedBoard>() : nullptr;
        if (!entry) {
            duo::Log::Error("The list of saved games has no entry for slot " + std::to_string(i + 1) + ".");
            // The slot number is the child's position, so skipping one leaves the later slots
            // matched.
            continue;
        }
        entry->RawData = duo::Preferences::ReadText(SavedGameKey(i), "");
        entry->StoredUnreadable = SavedBoard::HoldsNoText(i);
        entry->Index = i;
        child->SetShown(true);
    }
}

}
