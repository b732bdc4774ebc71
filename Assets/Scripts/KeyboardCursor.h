// The keyboard in the game scene. The arrow keys move the key focus over the
// squares as the side to move sees the board, so Enter or Space then presses
// the square (or the piece on it) as a tap would; Escape lets go of the
// selected piece; Q, R, B and N choose on the promotion panel; Ctrl+Z takes a
// move back through the shown undo button; and Tab walks only the buttons of
// the side to move.
#pragma once

#include "Platform/Component.h"
#include "Platform/KeyPress.h"
#include "Platform/Ref.h"
#include "Platform/SceneObject.h"

namespace duo {
class InputRouting;
}

namespace duochess {

class Board;

class KeyboardCursor : public duo::Component {
public:
    DUO_COMPONENT(KeyboardCursor)

    // Each player's band of buttons, which Tab walks while that side is to move.
    duo::Ref<duo::SceneObject> WhiteControls;
    duo::Ref<duo::SceneObject> BlackControls;

    bool OnKey(const duo::KeyPress& key) override;
    void OnFrame() override;

private:
    duo::InputRouting& Input() const;
    Board* TheBoard();
    // The arrows, in the side to move's own rows and columns.
    bool MoveCursor(int rows, int columns);
    bool WalkPromotion(int step);
    bool ChoosePromotion(char letter);
    bool TakeBack();
    bool LetGo();
    duo::SceneObject* PromotionHalf();

    duo::Ref<Board> m_board;
    int m_walkSide = -1;
};

}
