// One time control of the settings panel's clock row ("Off", "1+0" ...):
// pressing it stores its choice, and the stored choice is shown lit.
#pragma once

#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Ref.h"

namespace duochess {

class ClockChoice : public duo::Component {
public:
    DUO_COMPONENT(ClockChoice)

    // An index into TimeControls, set in the scene.
    int Choice = 0;
    duo::Ref<duo::Image> Face;
    duo::Ref<duo::Label> Text;
    duo::Color SelectedFace {1, 1, 1, 1};
    duo::Color IdleFace {0, 0, 0, 1};
    duo::Color SelectedText {0, 0, 0, 1};
    duo::Color IdleText {1, 1, 1, 1};

    void OnCreate() override;
    void OnFrame() override;
    void Choose();

    // The time control stored, or none (0) when the store holds no choice.
    static int StoredChoice();
};

}
