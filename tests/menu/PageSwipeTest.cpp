/*
 * Tests dragging between two pages in a small scene built here, without the real menu. Pointer
 * events are sent straight to the world in canvas units and time is stepped frame by frame, so a
 * snap or slide can be looked at or caught part-way. A drag of at least a fifth of the width turns
 * the page if there is one on that side; otherwise the holder returns to its resting place. Tests
 * that begin on another page set the page number, the resting place and the holder's position by
 * hand, and these three have to agree.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scripts/ButtonPressAnimation.h"
#include "Assets/Scripts/PageSwipe.h"
#include "MenuFixture.h"
#include "Platform/Desktop/CanvasView.h"
#include "Platform/Button.h"
#include "Platform/Image.h"

using namespace duochess;
using namespace duochess::test;
using duo::Vec2;
using duo::Vec3;

namespace {

// The width of the canvas and of a page, and so the distance between the resting places: 0 for
// page 1 and -1080 for page 2.
constexpr float Width = 1080;

// Two full-screen pages on a holder, and a button on the first page.
void BuildPages(duo::World& world)
{
    auto& canvas = world.CreateRoot("Canvas");
    canvas.SetSize(1080, 1920);
    auto& holder = canvas.AddChild("Holder");
    holder.SetSize(1080, 1920);
    holder.Add<PageSwipe>();
    for (int page = 0; page < 2; ++page) {
        auto& object = holder.AddChild("Page" + std::to_string(page + 1));
        // Page 1 lies at 0 and page 2 at 1080 on the holder, so moving the holder to -1080 brings
        // page 2 into view.
        object.LocalPosition = {page * Width, 0, 0};
        object.SetSize(1080, 1920);
        object.Add<duo::Image>().Color = {0, 0, 0, 0};
    }
    auto& button = holder.Child(0)->AddChild("Button");
    // Kept low on the page: the drags that are not about the button start at height 0 or 200,
    // clear of its 150 units around -400.
    button.LocalPosition = {0, -400, 0};
    button.SetSize(400, 150);
    button.Add<duo::Image>();
    button.Add<duo::Button>();
    button.Add<ButtonPressAnimation>();
}

struct Pages : SceneWorld {
    Pages()
        : SceneWorld(BuildPages)
    {
        // Lets the scene run one frame before a test sends it pointer events.
        Frames(1);
    }
    duo::SceneObject& holder() { return *world.FindByName("Holder"); }
    PageSwipe& swipe() { return *holder().Get<PageSwipe>(); }
    // Presses at `from`, moves to `to` in even steps, a frame each, and lets go.
    void Drag(Vec2 from, Vec2 to, int steps = 8)
    {
        // Each event gets its own frame, so the default drag takes ten: one for the press, eight
        // for the moves and one for the release. The snap may therefore have begun when this
        // returns.
        world.PointerDown(from);
        Frames(1);
        for (int k = 1; k <= steps; ++k) {
            // Reaches exactly 1 on the last step, so the finger ends on `to` itself. The case of
            // exactly a fifth depends on that.
            float f = static_cast<float>(k) / static_cast<float>(steps);
            world.PointerMove(from + (to - from) * f);
            Frames(1);
        }
        world.PointerUp(to);
        Frames(1);
    }
    void ShowPage2()
    {
        // Sets all three values together. With the holder moved alone, the next drag would still
        // be measured from page 1.
        swipe().currentPage = 2;
        swipe().panelLocation = {-Width, 0, 0};
        holder().LocalPosition = {-Width, 0, 0};
    }
};

}

TEST(PageSwipe, ADragEndsOnTheRightPage)
{
    struct Case {
        const char* what;
        int page;
        float dx; // finger movement, positive to the right
        int page_after;
        float rest_x;
    };
    // The limit is 0.2 * 1080 = 216 units and counts as enough; 15 % is 162 and does not. A long
    // drag towards a side without a page, right on page 1 or left on page 2, ends where it began.
    const std::vector<Case> cases {
        {"30 % to the left on page 1", 1, -0.3f * Width, 2, -Width},
        {"exactly a fifth to the left", 1, -0.2f * Width, 2, -Width},
        {"15 % to the left", 1, -0.15f * Width, 1, 0},
        {"15 % to the right", 1, 0.15f * Width, 1, 0},
        {"30 % to the right on page 1", 1, 0.3f * Width, 1, 0},
        {"30 % to the left on the last page", 2, -0.3f * Width, 2, -Width},
        {"30 % to the right on page 2", 2, 0.3f * Width, 1, 0},
        {"15 % to the right on page 2", 2, 0.15f * Width, 2, -Width},
    };
    for (const Case& c : cases) {
        Pages t;
        if (c.page == 2)
            t.ShowPage2();
        // The finger also drifts 30 units upwards, which must not affect the holder.
        t.Drag({0, 200}, {c.dx, 230});
        // The page number and the resting place are settled by the release, before the holder has
        // arrived; its own position is checked after the snap.
        EXPECT_EQ(t.swipe().currentPage, c.page_after) << c.what;
        EXPECT_EQ(t.swipe().panelLocation, (Vec3 {c.rest_x, 0, 0})) << c.what;
        t.Seconds(0.1);
        EXPECT_EQ(t.holder().LocalPosition, (Vec3 {c.rest_x, 0, 0})) << c.what;
    }
}

// The holder is let go at -324. Two frames later it must be on its way, which rules out a jump,
// and after six frames, a tenth of a second at 60 a second, it must be exactly at rest.
TEST(PageSwipe, TheSnapLastsATenthOfASecond)
{
    Pages t;
    t.Drag({300, 0}, {300 - 0.3f * Width, 0});
    float start = -0.3f * Width;
    t.Frames(2);
    float x = t.holder().LocalPosition.x;
    EXPECT_LT(x, start);
    EXPECT_GT(x, -Width);
    t.Frames(4);
    EXPECT_EQ(t.holder().LocalPosition.x, -Width);
}

TEST(PageSwipe, BeyondTheFirstPageTheHolderFollowsFor250UnitsOnly)
{
    Pages t;
    t.world.PointerDown({0, 0});
    t.Frames(1);
    // Pairs of finger and holder positions within one unbroken drag. At 300 the holder stops at
    // 250, and going back to 260 leaves it there; at -40 it is at -40 again. The place thus
    // follows from the distance to the press point, with nothing left over from the stretch beyond
    // the limit.
    const std::vector<std::pair<float, float>> moves {{100, 100}, {250, 250}, {300, 250}, {260, 250}, {-40, -40}};
    for (auto [finger, holder_x] : moves) {
        t.world.PointerMove({finger, 0});
        t.Frames(1);
        EXPECT_EQ(t.holder().LocalPosition.x, holder_x) << finger;
    }
    // Let go 300 units to the right, more than a fifth, but there is no page before the first, so
    // the holder springs back to 0.
    t.world.PointerMove({300, 0});
    t.world.PointerUp({300, 0});
    t.Frames(1);
    t.Seconds(0.1);
    EXPECT_EQ(t.holder().LocalPosition.x, 0);
    EXPECT_EQ(t.swipe().currentPage, 1);
}

TEST(PageSwipe, ASwipeMeansTheSameInAWindowOfAnySize)
{
    // Window sizes in pixels: the default, the canvas's own, a large phone,
    // a landscape window with wide bars at the sides, and an odd one. The
    // window maps its pixels to canvas units as it shows the canvas.
    const std::vector<std::pair<int, int>> windows {{540, 960}, {1080, 1920}, {1440, 3120}, {2000, 1200}, {333, 777}};
    for (auto [pixel_width, pixel_height] : windows) {
        auto view = duo::desktop::CanvasView::Fit(pixel_width, pixel_height);
        // The width of the bar at each side. When a 2000 by 1200 window shows the canvas at full
        // height, the scale is 0.625, the canvas is 675 pixels wide and each bar 662.5.
        float left = (static_cast<float>(pixel_width) - 1080 * view.Scale) / 2;
        // Takes a share of the visible canvas's width, not of the window's, at mid-height. From
        // 0.7 to 0.4 is thus 324 units in each window, enough to turn the page, and from 0.7 to
        // 0.55 is 162, too few.
        auto at = [&](float share_of_width) {
            return view.ToCanvas({left + share_of_width * 1080 * view.Scale, static_cast<float>(pixel_height) / 2});
        };
        std::string what = std::to_string(pixel_width) + "x" + std::to_string(pixel_height);

        Pages turn;
        turn.Drag(at(0.7f), at(0.4f));
        EXPECT_EQ(turn.swipe().currentPage, 2) << what;
        turn.Seconds(0.1);
        EXPECT_EQ(turn.holder().LocalPosition.x, -Width) << what;

        // Building this one installs its own store and makes its world current, so the checks on
        // the first are finished before it.
        Pages back;
        back.Drag(at(0.7f), at(0.55f));
        EXPECT_EQ(back.swipe().currentPage, 1) << what;
        back.Seconds(0.1);
        EXPECT_EQ(back.holder().LocalPosition.x, 0) << what;
    }
}

TEST(PageSwipe, AFingerTakesThePagesOverFromASnapOrASlide)
{
    Pages t;
    t.Drag({300, 0}, {300 - 0.3f * Width, 0});
    t.Frames(2);
    // A new drag while the snap runs: the pages follow the finger, not the snap.
    t.world.PointerDown({0, 0});
    t.Frames(1);
    t.world.PointerMove({50, 0});
    t.Frames(5);
    // Measured from page 2's resting place and not from where the snap was caught: -1080 + 50 =
    // -1030. A snap still running would have pulled the holder away during the five frames.
    EXPECT_EQ(t.holder().LocalPosition.x, -Width + 50);
    t.world.PointerUp({50, 0});
    t.Frames(1);
    t.Seconds(0.1);
    EXPECT_EQ(t.holder().LocalPosition.x, -Width);

    // A page button's slide, caught by a finger half-way.
    t.swipe().currentPage = 1;
    t.swipe().panelLocation = {0, 0, 0};
    // Stands in for a page button: the page number and the resting place are already those of page
    // 1 while the holder still travels from -1080 to 0.
    duo::TweenLocalMove(t.holder(), {0, 0, 0}, 0.3f, duo::Ease::InQuad);
    t.Frames(6);
    t.world.PointerDown({0, 0});
    t.Frames(1);
    t.world.PointerMove({-60, 0});
    t.Frames(10);
    EXPECT_EQ(t.holder().LocalPosition.x, -60);
    // The slide would last 18 frames and only 17 have passed, so it cannot have ended by itself:
    // the finger must have removed it.
    EXPECT_EQ(t.world.TweenCount(), 0);
    t.world.PointerUp({-60, 0});
    t.Frames(1);
    t.Seconds(0.1);
    EXPECT_EQ(t.holder().LocalPosition.x, 0);
}

// Both drags start in the middle of the button. The long one must turn the page without a press;
// the short one, 4 units across and 3 down, must press without turning it.
TEST(PageSwipe, ADragThatStartsOnAButtonCancelsItsPress)
{
    Pages t;
    int presses = 0;
    auto& button = *t.world.FindByName("Button");
    button.Get<duo::Button>()->AddPressListener([&] { ++presses; });
    t.Drag({0, -400}, {-400, -400});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(t.swipe().currentPage, 2);
    // Gives the button time to spring back to full size, which it must do although its press was
    // cancelled.
    t.Seconds(0.3);
    EXPECT_EQ(button.LocalScale, (Vec3 {1, 1, 1}));
    // A small wobble is still a press.
    t.Seconds(0.1);
    // Puts page 1, and with it the button, back under the finger without another drag.
    t.swipe().currentPage = 1;
    t.swipe().panelLocation = {0, 0, 0};
    t.holder().LocalPosition = {0, 0, 0};
    t.Drag({0, -400}, {4, -403});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(t.swipe().currentPage, 1);
}
