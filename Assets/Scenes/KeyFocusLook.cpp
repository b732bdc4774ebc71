/*
 * Builds the key focus frame out of two objects on the canvas, an accent one and a dark one, each
 * with a FocusRing and four edge images. Only the accent object is returned to the caller.
 */
#include "Assets/Scenes/KeyFocusLook.h"

#include "Assets/Scenes/Style.h"
#include "Platform/FocusRing.h"
#include "Platform/Image.h"
#include "Platform/SceneObject.h"

namespace duochess {

namespace {
// A dark line inside the accent one keeps the frame clear on light squares
// and on the accent buttons alike.
constexpr duo::Color Edge = style::Accent;
constexpr duo::Color Inner {0.05f, 0.05f, 0.06f, 0.85f};
constexpr float EdgeWidth = 8;
constexpr float InnerWidth = 3;
constexpr float Margin = 10;

duo::SceneObject& AddFrame(duo::SceneObject& canvas, const char* name, duo::Color color, float margin, float width)
{
    duo::SceneObject& ring = canvas.AddChild(name);
    auto& frame = ring.Add<duo::FocusRing>();
    frame.Margin = margin;
    frame.LineWidth = width;
    // The edges start hidden while the ring object is left as it is. They take no presses, so the
    // frame cannot catch one meant for the button it surrounds.
    for (const char* edge_name : {"Top", "Bottom", "Left", "Right"}) {
        duo::SceneObject& edge = ring.AddChild(edge_name);
        auto& image = edge.Add<duo::Image>();
        image.Color = color;
        image.ReceivesPresses = false;
        edge.SetShown(false);
    }
    return ring;
}
}

duo::SceneObject& AddKeyFocusRing(duo::SceneObject& canvas)
{
    duo::SceneObject& ring = AddFrame(canvas, "KeyFocusRing", Edge, Margin, EdgeWidth);
    // The margin shrinks by the accent line's width, 10 - 8 = 2.
    AddFrame(canvas, "KeyFocusShade", Inner, Margin - EdgeWidth, InnerWidth);
    return ring;
}

}
