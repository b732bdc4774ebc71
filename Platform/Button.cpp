#include "Button.h"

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

}
