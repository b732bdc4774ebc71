#include "Button.h"

#include "Label.h"
#include "SceneObject.h"

namespace duo {

void Button::Press()
{
    // A listener may add or remove listeners, even destroy this button; run
    // the ones that were there when the press happened.
    auto bound = m_bound;
    auto listeners = m_listeners;
    for (auto& call : bound)
        if (auto* target = call.Target.Get())
            call.Call(*target);
    for (auto& listener : listeners)
        listener();
}

void Button::OnTap(const PointerEvent&)
{
    if (Enabled && Owner().IsShown())
        Press();
}

namespace {
const Label* FirstShownLabel(const SceneObject& object)
{
    if (!object.IsShownLocally())
        return nullptr;
    if (auto* label = object.Get<Label>(); label && !label->Text.empty())
        return label;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const Label* found = FirstShownLabel(*object.Child(i)))
            return found;
    return nullptr;
}
}

std::string Button::SpokenText() const
{
    if (!SpokenName.empty())
        return SpokenName;
    const Label* label = FirstShownLabel(Owner());
    return label ? label->Text : std::string();
}

}
