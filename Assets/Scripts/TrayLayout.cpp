#include "Assets/Scripts/TrayLayout.h"

#include "Platform/SceneObject.h"

namespace duochess {

void TrayLayout::Arrange()
{
    duo::SceneObject& tray = Owner();
    int count = tray.ChildCount();
    if (count == 0)
        return;
    // A long row closes up rather than running past the tray's edge.
    float step = Spacing;
    if (step * static_cast<float>(count) > tray.Width)
        step = tray.Width / static_cast<float>(count);
    float left = -tray.Width / 2 + step / 2;
    for (int i = 0; i < count; ++i) {
        duo::SceneObject* icon = tray.Child(i);
        icon->LocalPosition = {left + step * static_cast<float>(i), 0, icon->LocalPosition.z};
    }
}

}
