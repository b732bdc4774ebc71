#include "Assets/Scripts/Settings.h"

#include "Platform/GameObject.h"
#include "Platform/Prefs.h"

namespace duochess {

void Settings::Awake()
{
    Select = GetComponentInChildren<duo::Button>();
    if (Select)
        Select->AddListener([this] { SelectColor(); });
    if (auto* list = gameObject().Parent())
        Selected = list->Find("Selected");
}

void Settings::SelectColor() { duo::Prefs::SetInt(SelectedColorKey, Index()); }

int Settings::ShownTheme() const
{
    int stored = duo::Prefs::GetInt(SelectedColorKey, 0);
    const duo::GameObject* list = gameObject().Parent();
    if (!list)
        return stored;
    // Choices sit at child indices 1 and on; a stored index must name one.
    if (stored < 0 || stored >= list->ChildCount() - 1 || !list->Child(stored + 1)->GetComponent<Settings>())
        return 0;
    return stored;
}

void Settings::Update()
{
    auto* outline = GetComponent<duo::Outline>();
    if (ShownTheme() == Index()) {
        if (outline) {
            outline->EffectDistance = SelectedEdgeOffset;
            outline->EffectColor = SelectedEdge;
        }
        if (Selected)
            Selected->LocalPosition = gameObject().LocalPosition;
    } else if (outline) {
        outline->EffectDistance = IdleEdgeOffset;
        outline->EffectColor = IdleEdge;
    }
}

}
