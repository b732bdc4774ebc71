#pragma once

namespace duo {
class World;
}

namespace duochess {

// Registers the "Menu" scene.
void RegisterMenuScene(duo::World& world);

}
