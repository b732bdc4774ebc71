// A component that takes typed text while it has the focus. The input routing
// hands what is typed to the focused entry and ends its editing when a press
// lands anywhere else; the text field is one such entry.
#pragma once

#include <string_view>

#include "Component.h"

namespace duo {

class TextEntry : public Component {
public:
    bool IsFocused() const;
    void Focus();
    void Unfocus();

    virtual void Type(std::string_view utf8) = 0;
    virtual void Backspace() = 0;
    // The player is done typing (Enter).
    virtual void Submit() = 0;
};

}
