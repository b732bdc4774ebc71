/*
 * Joins the menu's and the chess scene's registrations and runner steps behind single calls.
 */
#include "Assets/Game.h"

#include "Assets/Scenes/ChessRunnerSteps.h"
#include "Assets/Scenes/ChessScene.h"
#include "Assets/Scenes/MenuRunnerSteps.h"
#include "Assets/Scenes/MenuScene.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace duochess {

void RegisterScenes(duo::World& world)
{
    RegisterMenuScene(world);
    RegisterChessScene(world);
}

// Call after RegisterScenes: without a registered "Menu" the answer is "Chess", whether or not
// that scene exists.
const char* FirstScene(const duo::World& world) { return world.HasScene("Menu") ? "Menu" : "Chess"; }

void AddRunnerSteps(duo::Runner& runner)
{
    AddChessRunnerSteps(runner);
    AddMenuRunnerSteps(runner);
}

}
