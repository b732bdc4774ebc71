// The destination marker: a dot on an empty square, a ring around a piece
// that can be taken. It is one object whose picture is chosen as it is placed:
// a press marks up to 27 squares at once, so a marker must be quick to make.
#pragma once

#include "Platform/Component.h"
#include "Platform/Picture.h"

namespace duochess {

class DestinationMarker : public duo::Component {
public:
    DUO_COMPONENT(DestinationMarker)

    // The two looks, set in the scene: a picture and the size it is drawn at.
    duo::PictureRef DotPicture;
    float DotSize = 0;
    duo::PictureRef RingPicture;
    float RingSize = 0;

    // Whether the marked square holds a piece to take, as seen when placed.
    bool Takes() const { return m_takes; }

    void OnCreate() override;

private:
    bool m_takes = false;
};

}
