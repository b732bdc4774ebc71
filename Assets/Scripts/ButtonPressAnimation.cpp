#include "Assets/Scripts/ButtonPressAnimation.h"

#include "Platform/World.h"

namespace duochess {

void ButtonPressAnimation::OnPointerDown(const duo::PointerEvent&)
{
    if (Cooldown)
        return;
    Cooldown = true;
    duo::TweenLocalScale(Owner(), {0.75f, 0.75f, 0.75f}, time, duo::Ease::OutQuint);
}

void ButtonPressAnimation::OnPointerUp(const duo::PointerEvent&)
{
    duo::TweenLocalScale(Owner(), {1, 1, 1}, time, duo::Ease::OutQuint);
    CallAfter(time, [this] { ResetCooldown(); }, "ResetCooldown");
}

}
