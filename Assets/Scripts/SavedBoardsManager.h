// Fills the ten slot entries of the menu's list from the preferences store.
#pragma once

#include "Platform/Component.h"

namespace duochess {

// Sits on the list's holder; its first ten children are the slot entries, in
// slot order, each with a SavedBoard.
class SavedBoardsManager : public duo::Component {
public:
    DUO_COMPONENT(SavedBoardsManager)

    // Runs before any entry starts, so each entry starts with its record.
    void OnCreate() override;
};

}
