// Turns SDL's mouse, touch and keyboard events into the world's input, in
// canvas units: one pointer, whichever of mouse or finger pressed first;
// touch never counts twice through the mouse events SDL makes from it. Keys
// go to the world as key presses, named as the game knows them.
#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Desktop/CanvasView.h"
#include "Platform/Desktop/Desktop.h"
#include "Platform/KeyPress.h"

union SDL_Event;

namespace duo {
class World;
}

namespace duo::desktop {

class InputRouter {
public:
    explicit InputRouter(World& world)
        : m_world(world)
    {
    }

    enum class Request { None, Quit, ToggleFullscreen };

    // The view the window shows, and how many pixels a window point is
    // (more than one on high-density screens).
    void SetView(const CanvasView& view, float pixels_per_point_x, float pixels_per_point_y);
    Request Handle(const SDL_Event& event);
    bool PointerHeld() const { return m_mouseDown || m_fingerDown; }
    // The game's key for an SDL key with its modifiers, if it has one.
    static std::optional<KeyPress> KeyFor(int sdl_key, unsigned modifiers);

private:
    Vec2 FromPoints(float x, float y) const;
    Vec2 FromFinger(float x, float y) const;
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);
    void LetGo();

    World& m_world;
    CanvasView m_view;
    float m_pixelsPerPointX = 1;
    float m_pixelsPerPointY = 1;
    bool m_mouseDown = false;
    bool m_fingerDown = false;
    int64_t m_finger = 0;
    Vec2 m_last;
};

}
