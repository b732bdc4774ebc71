/*
 * Feeds hand-made SDL events to an InputRouter and checks what they do to a world, with no window
 * open. The helpers at the top build zeroed events, and Quarters lays four counting buttons over
 * the canvas so that a test can tell where a tap landed. A pointer test sends an event, runs a
 * frame so that the world can act on it, and only then sends the next one. Later tests cover
 * window events that stop game time, keys and typed text, and the requests that Handle returns to
 * its caller.
 */
#include <cstring>

#include <gtest/gtest.h>

#include <SDL.h>

#include "Assets/Scripts/KeyboardCursor.h"
#include "Platform/Button.h"
#include "Platform/Desktop/InputRouter.h"
#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/Label.h"
#include "SceneFixture.h"

using namespace duo;
using namespace duo::desktop;
using namespace duo::desktop::test;

namespace {

// Positions are in window points. The event is a union, so the branch fills the member that
// belongs to the type. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made out of
// a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x, e.motion.y = y;
        // Motion is always sent as a drag, with the left button held.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not points: 0.75 across a window of
// 540 is 405.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// The text is UTF-8. The copy stops one byte short of the buffer and the memset has zeroed the
// rest, so the text always ends in a null; anything longer is cut.
SDL_Event Typed(const char* text)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// Buttons over the four quarters of the canvas, counting their presses.
struct Quarters {
    int Presses[4] = {0, 0, 0, 0};
    std::unique_ptr<SceneFixture> Scene;
    InputRouter* Router = nullptr;
    std::unique_ptr<InputRouter> Owned;

    // The listeners capture this and write to Presses, so the object must stay where it was built.
    // Members are destroyed in reverse order, which lets the router go before the world it was
    // given.
    Quarters(int pixel_w, int pixel_h, float density)
    {
        Scene = std::make_unique<SceneFixture>([this](World& w) {
            auto& canvas = w.CreateRoot("Canvas");
            // The canvas origin is its centre and y points up, so the indices run top left, top
            // right, bottom left, bottom right.
            const Vec2 centres[4] = {{-270, 480}, {270, 480}, {-270, -480}, {270, -480}};
            for (int i = 0; i < 4; ++i) {
                auto& quarter = canvas.AddChild("Quarter" + std::to_string(i));
                quarter.SetSize(540, 960);
                quarter.SetAnchoredPosition(centres[i]);
                quarter.Add<Image>();
                quarter.Add<Button>().AddPressListener([this, i] { ++Presses[i]; });
            }
        });
        Owned = std::make_unique<InputRouter>(Scene->world);
        Router = Owned.get();
        Router->SetView(CanvasView::Fit(pixel_w, pixel_h), density, density);
    }
    void Send(const SDL_Event& e) { Router->Handle(e); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Scene->world.RunFrame(1.0 / 60.0);
    }
};

}

TEST(InputRouter, ATapIsOnePressWhereverTheWindowIsAndHoweverDense)
{
    struct Case {
        int W, H;
        float Density; // pixels per window point
        int X, Y;      // a mouse press, in window points
        int Quarter;   // the button it lands on
    };
    // In the window of 1000x960 the scale is 0.5 and the middle is at 500, so 300 maps to canvas x
    // -400, in the left half. At density 2, point 400 is pixel 800 and maps to x 260, on the
    // right; without the density it would map to -140 and hit the wrong button.
    const Case cases[] = {
        {540, 960, 1, 100, 100, 0},
        {540, 960, 1, 500, 900, 3},
        {1000, 960, 1, 300, 100, 0},   // bars at the sides: 300 is left of the middle
        {1000, 960, 1, 520, 100, 1},
        {1080, 1920, 2, 400, 200, 1},  // high density: the point is pixel 800, 400
        {1080, 1920, 2, 100, 800, 2},
    };
    for (const Case& c : cases) {
        Quarters q(c.W, c.H, c.Density);
        q.Send(Mouse(SDL_MOUSEBUTTONDOWN, c.X, c.Y));
        q.Frames(1);
        q.Send(Mouse(SDL_MOUSEBUTTONUP, c.X, c.Y));
        q.Frames(1);
        // All four counters are checked, so a double press or a press on a neighbour fails as
        // well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q.Presses[i], i == c.Quarter ? 1 : 0) << c.W << "x" << c.H << " at " << c.X << "," << c.Y;
    }
}

TEST(InputRouter, TouchCountsOnceThoughSdlAlsoMakesMouseEventsOfIt)
{
    Quarters q(540, 960, 1);
    // In this window 0.75, 0.75 is the point 405, 720, the centre of the bottom right button. The
    // mouse event that follows names the same spot, as SDL would send it.
    q.Send(Finger(SDL_FINGERDOWN, 0.75f, 0.75f));
    q.Send(Mouse(SDL_MOUSEBUTTONDOWN, 405, 720, SDL_TOUCH_MOUSEID));
    q.Frames(1);
    // A second finger while the first is down is not a second pointer.
    q.Send(Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 8));
    // Finger 8 lifts first, over the top left button. That must neither press the button there nor
    // end the press that finger 7 still holds.
    q.Send(Finger(SDL_FINGERUP, 0.25f, 0.25f, 8));
    q.Send(Finger(SDL_FINGERUP, 0.75f, 0.75f));
    q.Send(Mouse(SDL_MOUSEBUTTONUP, 405, 720, SDL_TOUCH_MOUSEID));
    q.Frames(1);
    EXPECT_EQ(q.Presses[3], 1);
    EXPECT_EQ(q.Presses[0], 0);
    EXPECT_FALSE(q.Router->PointerHeld());
}

TEST(InputRouter, ADragAwayFromAButtonDoesNotPressIt)
{
    Quarters q(540, 960, 1);
    q.Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    q.Frames(1);
    // The boundary between the two upper buttons is at x 270, so the pointer has left the first
    // button by now. Releasing over the second must not press that one either, since the press did
    // not begin there.
    q.Send(Mouse(SDL_MOUSEMOTION, 300, 100));
    q.Frames(1);
    q.Send(Mouse(SDL_MOUSEBUTTONUP, 400, 100));
    q.Frames(1);
    EXPECT_EQ(q.Presses[0], 0);
    EXPECT_EQ(q.Presses[1], 0);
}

TEST(InputRouter, AMinimisedOrHiddenWindowStopsGameTimeUntilItShowsAgain)
{
    Quarters q(540, 960, 1);
    // Sends one window event, runs six frames and tells whether game time moved. The state carries
    // over from call to call, so the order of the checks below matters: each hidden state is
    // followed by the event that ends it.
    auto window = [&](Uint8 what) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        q.Send(e);
        double before = q.Scene->world.GameClock().GameTime;
        q.Frames(6);
        return q.Scene->world.GameClock().GameTime > before;
    };
    // Losing the focus alone does not stop the game, as the window may still be in view.
    EXPECT_TRUE(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_TRUE(window(SDL_WINDOWEVENT_SHOWN));
}

TEST(InputRouter, CtrlZTapsTheShownUndoButton)
{
    enum class Setup { Plain, Covered, Disabled, Hidden };
    struct Case {
        Setup Kind;
        Uint16 Mod;
        int Expected;
        const char* What;
    };
    const Case cases[] = {
        {Setup::Plain, KMOD_LCTRL, 1, "a shown undo button"},
        {Setup::Plain, KMOD_RCTRL, 1, "the right control key"},
        {Setup::Plain, KMOD_NONE, 0, "z alone"},
        {Setup::Covered, KMOD_LCTRL, 0, "a panel over the button"},
        {Setup::Disabled, KMOD_LCTRL, 0, "a button that is off"},
        {Setup::Hidden, KMOD_LCTRL, 0, "a hidden button"},
    };
    for (const Case& c : cases) {
        // Declared before the scene, because the button's listener holds a reference to it.
        int presses = 0;
        SceneFixture scene([&](World& w) {
            auto& canvas = w.CreateRoot("Canvas");
            // The game's keys, as the game scene has them.
            canvas.Add<duochess::KeyboardCursor>();
            auto& undo = canvas.AddChild("UndoButton");
            undo.SetSize(200, 100);
            undo.SetAnchoredPosition({300, -800});
            undo.Add<Image>();
            auto& button = undo.Add<Button>();
            button.AddPressListener([&] { ++presses; });
            button.Enabled = c.Kind != Setup::Disabled;
            if (c.Kind == Setup::Hidden)
                undo.SetShown(false);
            // The panel is added after the button and fills the canvas, so it lies on top and
            // would take a real tap. The shortcut has to respect that, too.
            if (c.Kind == Setup::Covered) {
                auto& panel = canvas.AddChild("Panel");
                panel.SetSize(1080, 1920);
                panel.Add<Image>();
            }
        });
        InputRouter router(scene.world);
        router.SetView(CanvasView::Fit(540, 960), 1, 1);
        router.Handle(Key(SDLK_z, c.Mod));
        // Several frames pass before the count is read, so a tap whose press and release fall in
        // different frames is still counted.
        for (int i = 0; i < 3; ++i)
            scene.world.RunFrame(1.0 / 60.0);
        EXPECT_EQ(presses, c.Expected) << c.What;
        // A shortcut must not leave the pointer down, or later input would be taken for a drag.
        EXPECT_FALSE(router.PointerHeld()) << c.What;
    }
}

TEST(InputRouter, KeysTypeIntoTheFocusedFieldAndWindowKeysAskTheWindow)
{
    InputField* field = nullptr;
    SceneFixture scene([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& object = canvas.AddChild("Name");
        object.Add<Image>();
        field = &object.Add<InputField>();
    });
    InputRouter router(scene.world);
    router.SetView(CanvasView::Fit(540, 960), 1, 1);

    // No field has the focus yet, so this text is dropped. It is not kept for later either: the
    // check after Focus finds no trace of it.
    router.Handle(Typed("lost"));
    scene.world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(field->Text, "");

    field->Focus();
    // These four events arrive within one frame and must apply in order: Gam and ex make Gamex,
    // the backspace leaves Game, and the last adds one character of two bytes.
    router.Handle(Typed("Gam"));
    router.Handle(Typed("ex"));
    router.Handle(Key(SDLK_BACKSPACE));
    router.Handle(Typed("\xC3\xA9")); // é
    scene.world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(field->Text, "Game\xC3\xA9");
    // Return ends the editing and takes the focus away from the field.
    router.Handle(Key(SDLK_RETURN));
    scene.world.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(field->IsFocused());

    // The router does not change the window itself; it returns a request for its caller to carry
    // out.
    EXPECT_EQ(router.Handle(Key(SDLK_F11)), InputRouter::Request::ToggleFullscreen);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_EQ(router.Handle(quit), InputRouter::Request::Quit);
}

TEST(InputRouter, KeysReachTheWorldByTheirNames)
{
    struct Case {
        SDL_Keycode Key;
        Uint16 Mod;
        const char* Expected; // as the runner's `key` step writes it, or none
    };
    // Both enter keys share one name, either control key gives ctrl, and a modifier is written
    // before the key with a plus. Keys with no name for the world, such as F5, give no value.
    const Case cases[] = {
        {SDLK_LEFT, KMOD_NONE, "left"},
        {SDLK_UP, KMOD_NONE, "up"},
        {SDLK_KP_ENTER, KMOD_NONE, "enter"},
        {SDLK_RETURN, KMOD_NONE, "enter"},
        {SDLK_SPACE, KMOD_NONE, "space"},
        {SDLK_ESCAPE, KMOD_NONE, "escape"},
        {SDLK_TAB, KMOD_LSHIFT, "shift+tab"},
        {SDLK_z, KMOD_RCTRL, "ctrl+z"},
        {SDLK_q, KMOD_NONE, "q"},
        {SDLK_7, KMOD_NONE, "7"},
        {SDLK_F5, KMOD_NONE, nullptr},
        {SDLK_LGUI, KMOD_NONE, nullptr},
    };
    for (const Case& c : cases) {
        auto key = InputRouter::KeyFor(c.Key, c.Mod);
        // A null Expected means that no key may come back, and the loop moves on before anything
        // reads the empty result.
        if (!c.Expected) {
            EXPECT_FALSE(key) << SDL_GetKeyName(c.Key);
            continue;
        }
        ASSERT_TRUE(key) << c.Expected;
        EXPECT_EQ(key->Text(), c.Expected);
    }
}
