/*
 * Stores the pressed choice's index as the theme, and lets each choice work out every frame from
 * the store whether it is the chosen one. No choice has to tell the others about a press.
 */
#include "Assets/Scripts/Settings.h"

#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/SceneObject.h"
#include "Platform/PreferencesStore.h"

namespace duochess {

void Settings::OnCreate()
{
    Select = FindInSubtree<duo::Button>();
    if (Select)
        Select->AddPressListener([this] { SelectColor(); });
    if (auto* list = Owner().Parent())
        Selected = list->FindChild("Selected");
}

void Settings::SelectColor()
{
    // A choice that did not stick leaves the marker on the stored one.
    Notice::StoredOrTold(duo::Preferences::WriteInt(SelectedColorKey, Index()), "The board colours were not kept", &Owner());
}

// With four children in the list the themes are 0 to 2, so a stored 3 or -1 shows as 0. Without a
// parent there is nothing to check against and the stored number is returned as it is.
int Settings::ShownTheme() const
{
    int stored = duo::Preferences::ReadInt(SelectedColorKey, 0);
    const duo::SceneObject* list = Owner().Parent();
    if (!list)
        return stored;
    // Choices sit at child indices 1 and on; a stored index must name one.
    if (stored < 0 || stored >= list->ChildCount() - 1 || !list->Child(stored + 1)->Get<Settings>())
        return 0;
    return stored;
}

void Settings::OnFrame()
{
    auto* outline = Get<duo::Outline>();
    bool chosen = ShownTheme() == Index();
    if (Face)
        Face->Color = chosen ? SelectedFace : IdleFace;
    if (chosen) {
        if (outline) {
            outline->Offset = SelectedEdgeOffset;
            outline->Color = SelectedEdge;
        }
        // Only the chosen one moves the marker, since the choices share it.
        if (Selected)
            Selected->LocalPosition = Owner().LocalPosition;
    } else if (outline) {
        outline->Offset = IdleEdgeOffset;
        outline->Color = IdleEdge;
    }
}

}
