// What the headless runner knows of the game scene.
#pragma once

namespace duo {
class Runner;
}

namespace duochess {

// Adds `move FROMTO` and the chess lines of `dump`.
void AddChessRunnerSteps(duo::Runner& runner);

}
