// The game's own piece set: a figure for each of the six kinds, drawn as a
// solid body in the side's colour under a dark outline, with a few inner
// lines, and shaped to tell apart at a glance either way up.
#pragma once

#include <memory>

#include "Platform/Figure.h"

namespace duochess::style {

// The figure of a kind, 1 (pawn) to 6 (king), in a 100 x 100 box standing on
// its base near the bottom.
std::shared_ptr<const duo::Figure> PieceFigure(int kind);

}
