#pragma once

namespace duo {
class Runner;
class World;
}

namespace duochess {

// Registers the "Menu" scene.
void RegisterMenuScene(duo::World& world);
// Adds the menu's lines of `dump`.
void AddMenuRunnerSteps(duo::Runner& runner);

}
