// The desktop front end: an SDL2 window that shows the world's canvas, and
// offscreen rendering of a frame to a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Desktop/CanvasView.h"
#include "Platform/Math.h"

namespace duo {
class World;
}

namespace duo::desktop {

struct WindowOptions {
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    std::string Title = "Duo Chess";
    // Builds a scene whose square around the canvas centre, IconSize units
    // across, is the window's icon; none leaves the desktop's default.
    std::function<void(World&)> Icon;
    float IconSize = 1080;
    // Where exported files go; empty for the player's documents folder.
    std::string ExportFolder;
};

// Runs the world in a window until the player closes it; returns the exit code.
int RunWindow(World& world, const WindowOptions& options);

// A rendered picture: straight RGBA, four bytes a pixel, rows top to bottom.
struct RgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
    std::array<uint8_t, 4> At(int x, int y) const
    {
        const uint8_t* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Draws the world's current state offscreen, with no display: the given area
// of the canvas, `width` pixels wide and as high as the area's shape asks.
// A transparent picture shows only what the scene draws (for icons).
std::optional<RgbaPicture> RenderPicture(const World& world, int width, const CanvasArea& area, std::string& error,
                                     bool transparent = false);
bool SavePicture(const RgbaPicture& picture, const std::string& path, std::string& error);
std::optional<RgbaPicture> LoadPicture(const std::string& path, std::string& error);

// Draws the world's current state offscreen (no display needed) and writes a
// PNG of the canvas, `width` pixels wide. Returns false and says why on failure.
bool SaveScreenshot(const World& world, const std::string& path, int width, std::string& error);

}
