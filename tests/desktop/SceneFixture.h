// A world holding one small scene built by the test, and a picture of it.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Desktop/Desktop.h"
#include "Platform/World.h"

namespace duo::desktop::test {

struct SceneFixture {
    World world;
    explicit SceneFixture(World::SceneBuilder build)
    {
        World::SetCurrent(&world);
        world.RegisterScene("Test", std::move(build));
        world.OpenSceneNow("Test");
        world.RunFrame(1.0 / 60.0);
    }
    ~SceneFixture() { World::SetCurrent(nullptr); }

    // The whole canvas, `width` pixels across.
    RgbaPicture Shoot(int width = 540)
    {
        std::string error;
        auto picture = RenderPicture(world, width, CanvasArea {}, error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : RgbaPicture {};
    }
};

// The pixel under a canvas point in a picture of the whole canvas.
inline std::array<uint8_t, 4> PixelAt(const RgbaPicture& picture, Vec2 canvas)
{
    Vec2 p = CanvasView::Fit(picture.Width, picture.Height).ToPixel(canvas);
    return picture.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

inline bool Near(std::array<uint8_t, 4> pixel, Color expected, int tolerance = 3)
{
    auto close = [&](uint8_t got, float want) { return std::abs(got - std::lround(want * 255)) <= tolerance; };
    return close(pixel[0], expected.r) && close(pixel[1], expected.g) && close(pixel[2], expected.b);
}

inline std::string Describe(std::array<uint8_t, 4> p)
{
    return "rgba(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
        std::to_string(p[3]) + ")";
}

}
