#include "Assets/Scripts/PageSwipe.h"

#include <algorithm>
#include <cmath>

#include "Platform/GameObject.h"
#include "Platform/World.h"

namespace duochess {

namespace {
// Positive when the finger has moved to the left.
float DragDistance(const duo::PointerEvent& event) { return event.PressPosition.x - event.Position.x; }
}

void PageSwipe::Start() { panelLocation = gameObject().LocalPosition; }

void PageSwipe::Place(duo::Vec3 position)
{
    gameObject().LocalPosition = position;
    // A page button's slide may still be running; a tween of no length to the
    // same place replaces it.
    duo::TweenLocalMove(gameObject(), position, 0);
}

void PageSwipe::OnBeginDrag(const duo::PointerEvent&)
{
    StopSnap();
    Place(gameObject().LocalPosition);
}

void PageSwipe::OnDrag(const duo::PointerEvent& event)
{
    float d = DragDistance(event);
    if ((currentPage == 1 && d < -overscroll) || (d > overscroll && currentPage == totalPages))
        return;
    Place({panelLocation.x - d, panelLocation.y, panelLocation.z});
}

void PageSwipe::OnEndDrag(const duo::PointerEvent& event)
{
    float width = duo::Screen::Width();
    float p = DragDistance(event) / width;
    duo::Vec3 from = gameObject().LocalPosition;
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
        StartCoroutine(SmoothMove(from, target, easing));
    } else {
        StartCoroutine(SmoothMove(from, panelLocation, easing));
    }
}

duo::Routine PageSwipe::SmoothMove(duo::Vec3 startpos, duo::Vec3 endpos, float seconds)
{
    int snap = ++m_snap;
    if (seconds <= 0) {
        gameObject().LocalPosition = endpos;
        co_return;
    }
    float t = 0;
    while (true) {
        t += duo::Time::DeltaTime() / seconds;
        float c = std::clamp(t, 0.0f, 1.0f);
        float s = 3 * c * c - 2 * c * c * c;
        gameObject().LocalPosition = startpos + (endpos - startpos) * s;
        co_await duo::NextFrame {};
        if (snap != m_snap || t > 1)
            co_return;
    }
}

}
