// Shows the text of another label, so that a message can be read from both
// ends of the table.
#pragma once

#include "Platform/Component.h"
#include "Platform/Ref.h"
#include "Platform/Label.h"

namespace duochess {

class TextMirror : public duo::Component {
public:
    DUO_COMPONENT(TextMirror)

    duo::Ref<duo::Label> Source;
    duo::Ref<duo::Label> Target;

    void OnFrame() override;
};

}
