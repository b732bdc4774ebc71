// Lays a tray's icons out in a row, in child order, from the tray's left edge.
#pragma once

#include "Platform/Component.h"

namespace duochess {

class TrayLayout : public duo::Component {
public:
    DUO_COMPONENT(TrayLayout)

    float Spacing = 50;

    void Arrange();
};

}
