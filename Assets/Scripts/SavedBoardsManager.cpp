#include "Assets/Scripts/SavedBoardsManager.h"

#include "Assets/Scripts/SavedBoard.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Prefs.h"

namespace duochess {

void SavedBoardsManager::Awake()
{
    for (int i = 0; i < SavedBoard::SlotCount; ++i) {
        duo::GameObject* child = gameObject().Child(i);
        auto* entry = child ? child->GetComponent<SavedBoard>() : nullptr;
        if (!entry) {
            duo::Log::Error("The list of saved games has no entry for slot " + std::to_string(i + 1) + ".");
            continue;
        }
        entry->RawData = duo::Prefs::GetString(SavedBoard::SlotKey(i), "");
        entry->Index = i;
        child->SetActive(true);
    }
}

}
