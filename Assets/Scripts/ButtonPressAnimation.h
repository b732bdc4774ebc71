// Makes a button spring: it shrinks while the finger is down and grows back
// when the finger lets go. It never presses the button itself.
#pragma once

#include "Platform/Component.h"

namespace duochess {

class ButtonPressAnimation : public duo::Component {
public:
    DUO_COMPONENT(ButtonPressAnimation)

    unsigned PointerHandlers() const override { return duo::HandlesDown | duo::HandlesUp; }
    void OnPointerDown(const duo::PointerEvent& event) override;
    void OnPointerUp(const duo::PointerEvent& event) override;
    void ResetCooldown() { Cooldown = false; }

    bool IsCoolingDown() const { return Cooldown; }

private:
    // From a press that shrank the button until shortly after its release, so
    // a quick second tap does not shrink it again mid-spring.
    bool Cooldown = false;
    const float time = 0.3f;
};

}
