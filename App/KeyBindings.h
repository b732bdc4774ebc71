// The keys the desktop window answers for the game: Ctrl+Z taps the undo
// button, where a finger would.
#pragma once

#include <optional>
#include <vector>

#include "Platform/Desktop/Desktop.h"

namespace duochess {

// The centre of the shown, enabled undo button of the player at the near
// edge, when a tap there would reach it (no panel or screen lies over it).
std::optional<duo::Vec2> UndoTapPoint(const duo::World& world);

std::vector<duo::desktop::KeyBinding> DesktopKeyBindings();

}
