#pragma once

#include "Math.h"

namespace duo {

// Positions are in canvas units: origin at the canvas centre, y pointing up,
// 1080 units across whatever the window's size.
struct PointerEvent {
    Vec2 Position;
    Vec2 PressPosition;
};

// Which pointer events a component wants; the router looks for the nearest
// object, from the one pressed up through its parents, that wants the event.
enum PointerHandler : unsigned {
    HandlesNothing = 0,
    HandlesDown = 1,
    HandlesUp = 2,
    HandlesTap = 4,
    HandlesDrag = 8,
};

}
