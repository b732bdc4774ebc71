/*
 * Takes SDL events one at a time through Handle, converts pointer positions to canvas units with
 * the view last given to SetView, and passes them to the world; what the window must do itself
 * comes back as a request. At most one of m_mouseDown and m_fingerDown is set, which keeps every
 * press paired with one release. m_last is the position last reported, used to drop moves that go
 * nowhere and to end a press that has no position of its own.
 */
#include "Platform/Desktop/InputRouter.h"

#include <SDL.h>

#include "Platform/World.h"

namespace duo::desktop {

// Needed again whenever the view or the pixel scale changes, or pointer positions are converted
// with the old ones.
void InputRouter::SetView(const CanvasView& view, float pixels_per_point_x, float pixels_per_point_y)
{
    m_view = view;
    m_pixelsPerPointX = pixels_per_point_x;
    m_pixelsPerPointY = pixels_per_point_y;
}

// Mouse positions come in window points: at 2 pixels a point, (100, 50) is pixel (200, 100) before
// the view maps it to the canvas.
Vec2 InputRouter::FromPoints(float x, float y) const
{
    return m_view.ToCanvas({x * m_pixelsPerPointX, y * m_pixelsPerPointY});
}

Vec2 InputRouter::FromFinger(float x, float y) const
{
    // Touch positions are fractions of the window.
    return m_view.ToCanvas({x * m_view.PixelWidth, y * m_view.PixelHeight});
}

void InputRouter::Down(Vec2 position)
{
    m_world.PointerDown(position);
    m_last = position;
}

void InputRouter::Move(Vec2 position)
{
    if (position == m_last)
        return;
    m_world.PointerMove(position);
    m_last = position;
}

void InputRouter::Up(Vec2 position)
{
    m_world.PointerUp(position);
    m_last = position;
}

// Ends a held press where it was last seen. With the flags cleared, the real release that may
// follow is ignored, so the world does not get a second one.
void InputRouter::LetGo()
{
    if (m_mouseDown || m_fingerDown)
        Up(m_last);
    m_mouseDown = m_fingerDown = false;
}

InputRouter::Request InputRouter::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return Request::Quit;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return Request::Quit;
        // A press held while the window loses the focus would never end.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            LetGo();
        // Nothing timed runs on while the players cannot see the game.
        if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            m_world.SetHidden(true);
        else if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_MAXIMIZED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
            m_world.SetHidden(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A press while another is held is dropped, and so is its release, because m_mouseDown was
        // never set for it.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || PointerHeld())
            break;
        m_mouseDown = true;
        Down(FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
            break;
        Move(FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
            break;
        m_mouseDown = false;
        Up(FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_FINGERDOWN:
        if (PointerHeld())
            break;
        m_fingerDown = true;
        // Only this finger is followed; the motion and lifting of others fail the comparison of
        // ids below.
        m_finger = event.tfinger.fingerId;
        Down(FromFinger(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (m_fingerDown && event.tfinger.fingerId == m_finger)
            Move(FromFinger(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (m_fingerDown && event.tfinger.fingerId == m_finger) {
            m_fingerDown = false;
            Up(FromFinger(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_TEXTINPUT:
        // Typed text is dropped when no field has the focus.
        if (m_world.FocusedField())
            m_world.TypeText(event.text.text);
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11) {
            // Holding F11 switches once instead of flipping back and forth, and the key never
            // reaches the world.
            if (!event.key.repeat)
                return Request::ToggleFullscreen;
            break;
        }
        auto pressed = KeyFor(key, event.key.keysym.mod);
        if (!pressed)
            break;
        // The key itself decides whether holding it counts as pressing it again.
        if (event.key.repeat && !pressed->RepeatsWhenHeld())
            break;
        m_world.KeyDown(*pressed);
        break;
    }
    default:
        break;
    }
    return Request::None;
}

// Shift does not change the character: Shift and A give 'a' with Shift set. Digits on the keypad
// have other codes and give nothing, while its Enter counts as the main one.
std::optional<KeyPress> InputRouter::KeyFor(int sdl_key, unsigned modifiers)
{
    KeyPress key;
    // Each mask covers both the left and the right key.
    key.Control = (modifiers & KMOD_CTRL) != 0;
    key.Shift = (modifiers & KMOD_SHIFT) != 0;
    key.Alt = (modifiers & KMOD_ALT) != 0;
    // Letter and digit keys' codes are their lower-case characters.
    if ((sdl_key >= SDLK_a && sdl_key <= SDLK_z) || (sdl_key >= SDLK_0 && sdl_key <= SDLK_9)) {
        key.Name = KeyName::Character;
        key.Character = static_cast<char>(sdl_key);
        return key;
    }
    switch (sdl_key) {
    case SDLK_LEFT:
        key.Name = KeyName::Left;
        break;
    case SDLK_RIGHT:
        key.Name = KeyName::Right;
        break;
    case SDLK_UP:
        key.Name = KeyName::Up;
        break;
    case SDLK_DOWN:
        key.Name = KeyName::Down;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key.Name = KeyName::Enter;
        break;
    case SDLK_SPACE:
        key.Name = KeyName::Space;
        break;
    case SDLK_ESCAPE:
        key.Name = KeyName::Escape;
        break;
    case SDLK_TAB:
        key.Name = KeyName::Tab;
        break;
    case SDLK_BACKSPACE:
        key.Name = KeyName::Backspace;
        break;
    default:
        return std::nullopt;
    }
    return key;
}

}
