// Dims an undo button while it can take nothing back: before the first move,
// while a promotion waits for its choice and once the game is over.
#pragma once

#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Math.h"
#include "Platform/Ref.h"
#include "Platform/Label.h"

namespace duochess {

class Board;

class UndoButtonLook : public duo::Component {
public:
    DUO_COMPONENT(UndoButtonLook)

    duo::Ref<duo::Image> Face;
    duo::Ref<duo::Label> Label;
    duo::Color Available;
    duo::Color Unavailable;
    duo::Color LabelAvailable;
    duo::Color LabelUnavailable;

    void OnFrame() override;

private:
    duo::Ref<duochess::Board> m_board;
    int m_shown = -1;
};

}
