// The desktop front end: an SDL2 window that shows the world's canvas, and
// offscreen rendering of a frame to a PNG file.
#pragma once

#include <string>

namespace duo {
class World;
}

namespace duo::desktop {

struct WindowOptions {
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
};

// Runs the world in a window until the player closes it; returns the exit code.
int RunWindow(World& world, const WindowOptions& options);

// Draws the world's current state offscreen (no display needed) and writes a
// PNG of the canvas, `width` pixels wide. Returns false and says why on failure.
bool SaveScreenshot(const World& world, const std::string& path, int width, std::string& error);

}
