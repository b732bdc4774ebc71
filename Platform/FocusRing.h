// Shows the key focus: a frame that follows the focused object, Margin
// larger on every side and turned as it is, shown only while a press at the
// object's centre would reach it. Its children named "Top", "Bottom",
// "Left" and "Right" are the frame's edges, LineWidth thick; their pictures
// and colours are the scene's.
#pragma once

#include "Component.h"

namespace duo {

class FocusRing : public Component {
public:
    DUO_COMPONENT(FocusRing)

    float Margin = 6;
    float LineWidth = 8;

    void OnFrame() override;

private:
    void ShowEdges(bool shown);
};

}
