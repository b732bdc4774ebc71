/*
 * Every frame, copies the place, turn and size of the object with the key focus onto this one and
 * lays four edge children along the border, or hides the edges while no focus is reachable.
 */
#include "FocusRing.h"

#include "SceneObject.h"
#include "World.h"

namespace duo {

void FocusRing::ShowEdges(bool shown)
{
    for (const char* name : {"Top", "Bottom", "Left", "Right"})
        if (SceneObject* edge = Owner().FindChild(name); edge && edge->IsShownLocally() != shown)
            edge->SetShown(shown);
}

void FocusRing::OnFrame()
{
    World* world = Owner().OwnerWorld();
    SceneObject* focus = world ? world->Input().KeyFocus() : nullptr;
    if (!focus || !world->Input().IsReachable(*focus)) {
        ShowEdges(false);
        return;
    }
    SceneObject& self = Owner();
    Affine placed = focus->LocalToWorld();
    self.SetPosition({placed.tx, placed.ty, self.LocalPosition.z});
    // RotationZ counts from the parent while LocalToWorld gives canvas degrees: a focus at 30
    // under a parent at 10 gives 20.
    float parent_turn = self.Parent() ? self.Parent()->LocalToWorld().RotationDegrees() : 0;
    self.RotationZ = placed.RotationDegrees() - parent_turn;
    float width = focus->Width * placed.ScaleX() + 2 * Margin;
    float height = focus->Height * placed.ScaleY() + 2 * Margin;
    self.SetSize(width, height);
    auto place = [&](const char* name, float x, float y, float w, float h) {
        if (SceneObject* edge = self.FindChild(name)) {
            edge->LocalPosition = {x, y, 0};
            edge->SetSize(w, h);
        }
    };
    float t = LineWidth;
    place("Top", 0, (height - t) / 2, width, t);
    place("Bottom", 0, -(height - t) / 2, width, t);
    // The side edges leave out both edge thicknesses so the corners are not covered twice: 112
    // less 2 * 8 leaves 96.
    place("Left", -(width - t) / 2, 0, t, height - 2 * t);
    place("Right", (width - t) / 2, 0, t, height - 2 * t);
    ShowEdges(true);
}

}
