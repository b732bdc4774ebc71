#include "Assets/Scenes/MenuScene.h"

namespace duochess {

// The menu scene is not built yet.
void RegisterMenuScene(duo::World&) { }
void AddMenuRunnerSteps(duo::Runner&) { }

}
