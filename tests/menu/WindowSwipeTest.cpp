// Swipes on the menu as a desktop window delivers them: mouse and finger
// events in window coordinates, through the window's own input routing, for
// windows of several sizes and pixel densities.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "Assets/Scripts/PageSwipe.h"
#include "MenuFixture.h"
#include "Platform/Desktop/CanvasView.h"
#include "Platform/Desktop/InputRouter.h"

using namespace duochess;
using namespace duochess::test;

namespace {

struct Window {
    int PixelWidth;
    int PixelHeight;
    float PixelsPerPoint;
};

SDL_Event Mouse(Uint32 type, float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x), e.motion.y = static_cast<Sint32>(y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x), e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// Swipes across the shown canvas from `from` to `to` (shares of its width),
// at half its height, with the mouse or a finger, a frame per step.
int Swipe(const Window& window, float from, float to, bool finger)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    auto view = duo::desktop::CanvasView::Fit(window.PixelWidth, window.PixelHeight);
    duo::desktop::InputRouter router(game.world);
    router.SetView(view, window.PixelsPerPoint, window.PixelsPerPoint);
    float shown_width = 1080 * view.Scale;
    float left = (static_cast<float>(window.PixelWidth) - shown_width) / 2;
    auto event = [&](Uint32 type, float share) {
        float px = left + share * shown_width;
        float py = static_cast<float>(window.PixelHeight) / 2;
        if (finger)
            return Finger(type, px / static_cast<float>(window.PixelWidth), py / static_cast<float>(window.PixelHeight));
        return Mouse(type, px / window.PixelsPerPoint, py / window.PixelsPerPoint);
    };
    router.Handle(event(finger ? SDL_FINGERDOWN : SDL_MOUSEBUTTONDOWN, from));
    game.runner.Frames(1);
    for (int k = 1; k <= 10; ++k) {
        router.Handle(event(finger ? SDL_FINGERMOTION : SDL_MOUSEMOTION, from + (to - from) * k / 10.0f));
        game.runner.Frames(1);
    }
    router.Handle(event(finger ? SDL_FINGERUP : SDL_MOUSEBUTTONUP, to));
    game.Run("wait 0.2");
    auto& holder = game.Object("PageHolder");
    int page = holder.Get<PageSwipe>()->currentPage;
    // The pages always come to rest exactly on a page.
    EXPECT_EQ(holder.LocalPosition.x, -1080.0f * static_cast<float>(page - 1));
    return page;
}

}

TEST(WindowSwipe, ASwipeTurnsThePageInEveryWindow)
{
    const std::vector<Window> windows {
        {540, 960, 1}, {1080, 1920, 1}, {720, 1280, 2}, {1600, 900, 1}, {333, 777, 1}, {2160, 3840, 2},
    };
    for (const Window& window : windows) {
        std::string what = std::to_string(window.PixelWidth) + "x" + std::to_string(window.PixelHeight) + " at " +
            std::to_string(static_cast<int>(window.PixelsPerPoint));
        for (bool finger : {false, true}) {
            EXPECT_EQ(Swipe(window, 0.7f, 0.4f, finger), 2) << what << (finger ? " by finger" : " by mouse");
            EXPECT_EQ(Swipe(window, 0.7f, 0.55f, finger), 1) << what << (finger ? " by finger" : " by mouse");
        }
    }
}
