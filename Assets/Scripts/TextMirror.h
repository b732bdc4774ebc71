// Shows the text of another label, so that a message can be read from both
// ends of the table.
#pragma once

#include "Platform/Component.h"
#include "Platform/Ref.h"
#include "Platform/Text.h"

namespace duochess {

class TextMirror : public duo::Component {
public:
    DUO_COMPONENT(TextMirror)

    duo::Ref<duo::Text> Source;
    duo::Ref<duo::Text> Target;

    void Update() override;
};

}
