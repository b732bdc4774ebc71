// The game's icon, drawn by the game's own renderer: a scene whose square
// around the canvas centre, IconSize units across, is the picture.
#pragma once

namespace duo {
class World;
}

namespace duochess {

inline constexpr float IconSize = 1024;

void BuildIcon(duo::World& world);
// The same art for a launcher that cuts its own shape: full bleed, with the
// board inside the circle every such shape keeps.
void BuildMaskableIcon(duo::World& world);

}
