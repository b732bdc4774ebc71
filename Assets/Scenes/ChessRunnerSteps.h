// What the headless runner knows of the game scene.
#pragma once

namespace duo {
class Runner;
}

namespace duochess {

// Adds `move FROMTO`, the chess lines of `dump`, and `names` of the settled
// board.
void AddChessRunnerSteps(duo::Runner& runner);

}
