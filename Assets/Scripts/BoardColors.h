#pragma once

#include "Platform/Math.h"

namespace duochess {

// A colour theme of the board: Sq1 for the squares whose row + column is odd
// (the light squares), Sq2 for those whose row + column is even (the dark
// squares, a1 among them).
struct BoardColors {
    duo::Color Sq1;
    duo::Color Sq2;
};

}
