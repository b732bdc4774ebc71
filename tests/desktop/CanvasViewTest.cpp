#include <gtest/gtest.h>

#include "Platform/Desktop/CanvasView.h"

using namespace duo;
using namespace duo::desktop;

TEST(CanvasView, FitsTheCanvasWithBarsAndMapsBothWays)
{
    struct Case {
        int W, H;
        Vec2 TopLeft; // where the canvas's top left corner lands
        float Scale;
    };
    const Case cases[] = {
        {540, 960, {0, 0}, 0.5f},         // the window's own shape
        {1000, 960, {230, 0}, 0.5f},      // wider: bars left and right
        {540, 1200, {0, 120}, 0.5f},      // taller: bars above and below
        {2160, 3840, {0, 0}, 2.0f},       // a high-density screen
    };
    for (const Case& c : cases) {
        auto view = CanvasView::Fit(c.W, c.H);
        EXPECT_FLOAT_EQ(view.Scale, c.Scale);
        Vec2 corner = view.ToPixel({-540, 960});
        EXPECT_NEAR(corner.x, c.TopLeft.x, 1e-3) << c.W << "x" << c.H;
        EXPECT_NEAR(corner.y, c.TopLeft.y, 1e-3) << c.W << "x" << c.H;
        Vec2 centre = view.ToPixel({0, 0});
        EXPECT_NEAR(centre.x, c.W / 2.0f, 1e-3);
        EXPECT_NEAR(centre.y, c.H / 2.0f, 1e-3);
        // Up on the canvas is up on the screen.
        EXPECT_LT(view.ToPixel({0, 100}).y, centre.y);
        Vec2 back = view.ToCanvas(view.ToPixel({123, -456}));
        EXPECT_NEAR(back.x, 123, 1e-2);
        EXPECT_NEAR(back.y, -456, 1e-2);
    }
}

TEST(CanvasView, AnAreaOfTheCanvasFillsThePicture)
{
    auto view = CanvasView::Fit(256, 256, CanvasArea {{100, 200}, 512, 512});
    EXPECT_FLOAT_EQ(view.Scale, 0.5f);
    Vec2 corner = view.ToPixel({100 - 256, 200 + 256});
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
}
