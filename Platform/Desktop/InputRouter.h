// Turns SDL's mouse, touch and keyboard events into the world's input, in
// canvas units: one pointer, whichever of mouse or finger pressed first;
// touch never counts twice through the mouse events SDL makes from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Desktop/CanvasView.h"
#include "Platform/Desktop/Desktop.h"

union SDL_Event;

namespace duo {
class World;
}

namespace duo::desktop {

class InputRouter {
public:
    explicit InputRouter(World& world, std::vector<KeyBinding> bindings = {})
        : m_world(world)
        , m_bindings(std::move(bindings))
    {
    }

    enum class Request { None, Quit, ToggleFullscreen };

    // The view the window shows, and how many pixels a window point is
    // (more than one on high-density screens).
    void SetView(const CanvasView& view, float pixels_per_point_x, float pixels_per_point_y);
    Request Handle(const SDL_Event& event);
    // Called before every frame: lifts a tap that a key binding began.
    void BeforeFrame();
    bool PointerHeld() const { return m_mouseDown || m_fingerDown || m_pendingUp.has_value(); }

private:
    Vec2 FromPoints(float x, float y) const;
    Vec2 FromFinger(float x, float y) const;
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);
    void LetGo();
    void TapFor(const KeyBinding& binding);

    World& m_world;
    std::vector<KeyBinding> m_bindings;
    CanvasView m_view;
    float m_pixelsPerPointX = 1;
    float m_pixelsPerPointY = 1;
    bool m_mouseDown = false;
    bool m_fingerDown = false;
    int64_t m_finger = 0;
    Vec2 m_last;
    std::optional<Vec2> m_pendingUp;
};

}
