#pragma once

#include "Platform/Math.h"

namespace duochess {

// A colour theme of the board: Sq1 for the squares whose row + column is odd
// (the light squares), Sq2 for those whose row + column is even (the dark
// squares, a1 among them).
struct BoardColors {
    duo::Color Sq1;
    duo::Color Sq2;

    // The colour of a square by its index, a1 = 0, h1 = 7, h8 = 63.
    duo::Color OfSquare(int square) const { return (square / 8 + square % 8) % 2 == 0 ? Sq2 : Sq1; }
};

}
