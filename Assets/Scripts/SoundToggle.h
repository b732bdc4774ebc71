// The settings panel's switch for the game's sounds and the touch feedback
// of moves: a press turns both on or off, and the switch shows which.
#pragma once

#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Math.h"
#include "Platform/Ref.h"
#include "Platform/SceneObject.h"

namespace duochess {

class SoundToggle : public duo::Component {
public:
    DUO_COMPONENT(SoundToggle)

    // Set in the scene: the switch's track, its knob and its word.
    duo::Ref<duo::Image> Track;
    duo::Ref<duo::SceneObject> Knob;
    duo::Ref<duo::Label> T_State;
    duo::Color OnTrack {0, 1, 0, 1};
    duo::Color OffTrack {0.3f, 0.3f, 0.3f, 1};
    duo::Vec3 KnobOn {};
    duo::Vec3 KnobOff {};

    void OnCreate() override;
    void OnFrame() override;
    void Toggle();
};

}
