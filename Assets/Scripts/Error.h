// The board-index messages of the debug log.
#pragma once

#include <string>

#include "Platform/Component.h"

namespace duochess {

class Error : public duo::Component {
public:
    DUO_COMPONENT(Error)

    static const std::string ErrorMessage;
    static void IndexOutOfBoard();
    static void WrongXPos();
    static void WrongYPos();
};

}
