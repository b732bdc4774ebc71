#pragma once

namespace duo {
class World;
}

namespace duochess {

// Registers the "Chess" scene.
void RegisterChessScene(duo::World& world);

}
