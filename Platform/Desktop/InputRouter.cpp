#include "Platform/Desktop/InputRouter.h"

#include <SDL.h>

#include "Platform/World.h"

namespace duo::desktop {

void InputRouter::SetView(const CanvasView& view, float pixels_per_point_x, float pixels_per_point_y)
{
    m_view = view;
    m_pixelsPerPointX = pixels_per_point_x;
    m_pixelsPerPointY = pixels_per_point_y;
}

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
        break;
    case SDL_MOUSEBUTTONDOWN:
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
        if (m_world.FocusedField())
            m_world.TypeText(event.text.text);
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        if (key == SDLK_F11 && !event.key.repeat)
            return Request::ToggleFullscreen;
        // Letter keys' codes are their lower-case characters.
        bool bound = false;
        for (const KeyBinding& binding : m_bindings)
            if (!event.key.repeat && static_cast<SDL_Keycode>(binding.Key) == key && binding.Control == ctrl) {
                TapFor(binding);
                bound = true;
            }
        if (bound)
            break;
        if (!m_world.FocusedField())
            break;
        if (key == SDLK_BACKSPACE)
            m_world.Backspace();
        else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !event.key.repeat)
            m_world.Enter();
        break;
    }
    default:
        break;
    }
    return Request::None;
}

void InputRouter::BeforeFrame()
{
    if (m_pendingUp) {
        Up(*m_pendingUp);
        m_pendingUp.reset();
    }
}

void InputRouter::TapFor(const KeyBinding& binding)
{
    // A finger or the mouse already holds the one pointer.
    if (PointerHeld() || !binding.Where)
        return;
    if (auto point = binding.Where(m_world)) {
        Down(*point);
        m_pendingUp = *point;
    }
}

}
