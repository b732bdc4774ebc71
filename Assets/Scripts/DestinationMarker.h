// The destination marker: a dot on an empty square, a ring around a piece
// that can be taken.
#pragma once

#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Ref.h"

namespace duochess {

class DestinationMarker : public duo::Component {
public:
    DUO_COMPONENT(DestinationMarker)

    duo::Ref<duo::GameObject> Dot;
    duo::Ref<duo::GameObject> Ring;

    void Awake() override;
};

}
