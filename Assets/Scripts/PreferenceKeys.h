// Every key under which the game keeps something in the preferences store.
// Each read names its default at the call site.
#pragma once

#include <cassert>
#include <string>

namespace duochess {

// int: the chosen colour theme, an index into the theme lists of both scenes.
inline constexpr const char* SelectedColorKey = "SelectedColor";
// text: the game the game scene opens, an open-game record; empty for a new game.
inline constexpr const char* LoadedLevelKey = "LoadedLevel";
// text: one save slot, a slot record; empty (or absent) for an empty slot.
inline constexpr const char* SavedGameKeyPrefix = "SavedGame";
inline constexpr int SlotCount = 10;
// text: the game in progress, kept after every move and every take-back so
// that it can be continued after the game was closed (a KeptGame text);
// empty once that game has ended. The explicit saves above are apart from it.
inline constexpr const char* GameInProgressKey = "GameInProgress";
// int: the sounds and the touch feedback of moves, 1 on and 0 off; on when absent.
inline constexpr const char* SoundKey = "Sound";
// int: the chess clock's time control, 0 for none (the default) and 1 to 5
// for 1+0, 3+2, 5+0, 10+0 and 15+10 (minutes, and seconds added per move).
inline constexpr const char* ClockKey = "Clock";

// The key of save slot `slot` (0 to 9): "SavedGame" and the slot's digit.
inline std::string SavedGameKey(int slot)
{
    assert(slot >= 0 && slot < SlotCount);
    return SavedGameKeyPrefix + std::to_string(slot);
}

}
