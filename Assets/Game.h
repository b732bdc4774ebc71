// What the executable and the tests need of the game: its scenes and the
// runner's steps and dump lines that know about chess.
#pragma once

namespace duo {
class Runner;
class World;
}

namespace duochess {

// Registers "Menu" and "Chess".
void RegisterScenes(duo::World& world);
// The scene the game opens on.
const char* FirstScene(const duo::World& world);
// Adds the game's runner steps (such as `move e2e4`) and dump lines.
void AddRunnerSteps(duo::Runner& runner);

}
