#include "Assets/Scenes/ChessScene.h"

namespace duochess {

// The game scene is not built yet.
void RegisterChessScene(duo::World&) { }
void AddChessRunnerSteps(duo::Runner&) { }

}
