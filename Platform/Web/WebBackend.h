// The browser front end: runs a world in the page's canvas with the browser's
// animation frames, draws the draw list through Canvas 2D, turns pointer
// events into the world's pointer input, places the page's text input over
// the game's input field, keeps preferences in localStorage and vibrates
// through the browser.
#pragma once

#include <functional>
#include <string>

#include "Platform/Math.h"

namespace duo {
class World;
}

namespace duo::web {

struct App {
    // Registers the scenes on the world.
    std::function<void(World&)> Register;
    // The scene to open first.
    std::function<std::string(const World&)> FirstScene;
    // What shows where nothing is drawn.
    Color Background {0, 0, 0, 1};
};

// Sets the world up in the page and starts the frame loop; returns at once,
// the browser then calls the loop every frame.
void RunInPage(App app);

}
