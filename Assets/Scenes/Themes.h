// The colour themes, one list for the game board, the slot previews and the
// settings choices, so one index names one theme everywhere.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/BoardColors.h"

namespace duochess {

struct Theme {
    std::string Name;
    BoardColors Colors;
};

const std::vector<Theme>& Themes();
std::vector<BoardColors> ThemeColors();

}
