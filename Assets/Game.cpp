#include "Assets/Game.h"

#include "Platform/Runner.h"
#include "Platform/World.h"

namespace duochess {

void RegisterScenes(duo::World&) { }

const char* FirstScene(const duo::World& world) { return world.HasScene("Menu") ? "Menu" : "Chess"; }

void AddRunnerSteps(duo::Runner&) { }

}
