// The menu's pages sit side by side on one holder that follows the finger
// sideways and snaps to a page when the finger lets go.
#pragma once

#include "Platform/Component.h"
#include "Platform/Math.h"
#include "Platform/Routine.h"

namespace duochess {

// Every distance here is in canvas units, as pointer positions and
// duo::ScreenWidth() are: a swipe means the same at every window size.
class PageSwipe : public duo::Component {
public:
    DUO_COMPONENT(PageSwipe)

    duo::Vec3 panelLocation;      // where the holder rests for the current page
    float percentThreshold = 0.2f; // share of the width a drag must reach to turn the page
    float easing = 0.1f;           // seconds of the snap after a drag
    int totalPages = 2;
    int currentPage = 1;
    float overscroll = 250;        // how far a drag beyond the first or last page is followed

    void OnStart() override;

    unsigned PointerHandlers() const override { return duo::HandlesDrag; }
    void OnDragStart(const duo::PointerEvent& event) override;
    void OnDragMove(const duo::PointerEvent& event) override;
    void OnDragEnd(const duo::PointerEvent& event) override;

    duo::Routine SmoothMove(duo::Vec3 startpos, duo::Vec3 endpos, float seconds);
    // Ends a snap that is still running, when a finger or a page button takes
    // the holder over.
    void StopSnap() { ++m_snap; }

private:
    // Stops any tween of the holder and puts it at `position`.
    void Place(duo::Vec3 position);
    int m_snap = 0;
};

}
