#pragma once

namespace duo {
class Runner;
class World;
}

namespace duochess {

// Registers the "Chess" scene.
void RegisterChessScene(duo::World& world);
// Adds `move FROMTO` and the chess lines of `dump`.
void AddChessRunnerSteps(duo::Runner& runner);

}
