#include "Assets/Scripts/PageSwipe.h"

#include <algorithm>
#include <cmath>

#include "Platform/SceneObject.h"
#include "Platform/World.h"

namespace duochess {

namespace {
// Positive when the finger has moved to the left.
float DragDistance(const duo::PointerEvent& event) { return event.PressPosition.x - event.Position.x; }
}

void PageSwipe::OnStart() { panelLocation = Owner().LocalPosition; }

void PageSwipe::Place(duo::Vec3 position)
{
    Owner().LocalPosition = position;
    // A page button's slide may still be running; a tween of no length to the
    // same place replaces it.
    duo::TweenLocalMove(Owner(), position, 0);
}

void PageSwipe::OnDragStart(const duo::PointerEvent&)
{
    StopSnap();
    Place(Owner().LocalPosition);
}

void PageSwipe::OnDragMove(const duo::PointerEvent& event)
{
    float d = DragDistance(event);
    if ((currentPage == 1 && d < -overscroll) || (d > overscroll && currentPage == totalPages))
        return;
    Place({panelLocation.x - d, panelLocation.y, panelLocation.z});
}

void PageSwipe::OnDragEnd(const duo::PointerEvent& event)
{
    float width = duo::ScreenWidth();
    float p = DragDistance(event) / width;
    duo::Vec3 from = Owner().LocalPosition;
    if (std::abs(p) >= percentThreshold) {
        duo::Vec3 target = panelLocation;
        if (p > 0 && currentPage < totalPages) {
            ++currentPage;
            target.x -= width;
        } else if (p < 0 && currentPage >= 2) {
            --currentPage;
            target.x += width;
        }
        panelLocation = target;
        StartRoutine(SmoothMove(from, target, easing));
    } else {
        StartRoutine(SmoothMove(from, panelLocation, easing));
    }
}

duo::Routine PageSwipe::SmoothMove(duo::Vec3 startpos, duo::Vec3 endpos, float seconds)
{
    int snap = ++m_snap;
    if (seconds <= 0) {
        Owner().LocalPosition = endpos;
        co_return;
    }
    float t = 0;
    while (true) {
        t += duo::FrameSeconds() / seconds;
        float c = std::clamp(t, 0.0f, 1.0f);
        float s = 3 * c * c - 2 * c * c * c;
        Owner().LocalPosition = startpos + (endpos - startpos) * s;
        co_await duo::NextFrame {};
        if (snap != m_snap || t > 1)
            co_return;
    }
}

}
