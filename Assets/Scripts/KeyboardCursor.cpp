/*
 * Lets the game be played from a keyboard by moving the input's key focus over the board's squares
 * and tapping objects on the player's behalf. OnKey sorts the keys: while a promotion choice is
 * showing the arrows walk its pieces, otherwise they walk the squares. Letters choose a promotion,
 * Control+Z takes back and Escape lets go. The focus itself is the cursor, so no separate position
 * is stored here. OnFrame keeps the Tab walk on the controls of the side to move.
 */
#include "Assets/Scripts/KeyboardCursor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Notation.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Platform/Button.h"
#include "Platform/World.h"

namespace duochess {

namespace {

// The promotion panel's choices in the order the arrows walk them.
constexpr PieceType PanelKinds[4] = {PieceType::Knight, PieceType::Bishop, PieceType::Rook, PieceType::Queen};

void WalkOnly(duo::SceneObject* band, bool walked)
{
    if (!band)
        return;
    std::vector<duo::Button*> buttons;
    band->CollectInSubtree(buttons);
    for (duo::Button* button : buttons)
        button->InTabWalk = walked;
}

}

duo::InputRouting& KeyboardCursor::Input() const { return Owner().OwnerWorld()->Input(); }

// Found at the first need and kept; while there is no board the search is repeated, and callers
// must be ready for null.
Board* KeyboardCursor::TheBoard()
{
    if (!m_board)
        m_board = duo::FindInScene<Board>();
    return m_board.Get();
}

void KeyboardCursor::OnFrame()
{
    Board* board = TheBoard();
    if (!board)
        return;
    int side = board->Turn % 2;
    // The buttons are gone through only when the side to move has changed, not every frame.
    if (side == m_walkSide)
        return;
    m_walkSide = side;
    WalkOnly(WhiteControls.Get(), side == 0);
    WalkOnly(BlackControls.Get(), side == 1);
}

// The result says whether the key was used. Control+Z is tested before other keys with Control or
// Alt are turned away.
bool KeyboardCursor::OnKey(const duo::KeyPress& key)
{
    if (key.Control && !key.Alt && key.Name == duo::KeyName::Character && key.Character == 'z')
        return TakeBack();
    if (key.Control || key.Alt)
        return false;
    switch (key.Name) {
    case duo::KeyName::Up:
        return PromotionHalf() ? WalkPromotion(1) : MoveCursor(1, 0);
    case duo::KeyName::Down:
        return PromotionHalf() ? WalkPromotion(-1) : MoveCursor(-1, 0);
    case duo::KeyName::Left:
        return PromotionHalf() ? WalkPromotion(-1) : MoveCursor(0, -1);
    case duo::KeyName::Right:
        return PromotionHalf() ? WalkPromotion(1) : MoveCursor(0, 1);
    case duo::KeyName::Escape:
        return LetGo();
    case duo::KeyName::Character:
        return ChoosePromotion(key.Character);
    default:
        return false;
    }
}

// `rows` and `columns` are steps as the player on the move sees them. A key that only brings the
// cursor up does not also move it.
bool KeyboardCursor::MoveCursor(int rows, int columns)
{
    Board* board = TheBoard();
    if (!board || board->SquareCount() != 64)
        return false;
    int at = -1;
    if (duo::SceneObject* focus = Input().KeyFocus())
        for (int i = 0; i < 64; ++i)
            if (board->Squares[static_cast<size_t>(i)].Get() == focus)
                at = i;
    if (at < 0) {
        // The cursor comes up on the selected piece, or else on the king of
        // the side to move, and moves from the next key on.
        duo::SceneObject* selected = duo::FindByName("SelectedBkgr");
        // The selection mark is a child of the square it marks, so its parent is looked up among
        // the squares. If it is not there, the king is searched for next.
        duo::SceneObject* holder = selected ? selected->Parent() : nullptr;
        for (int i = 0; i < 64; ++i)
            if (holder && board->Squares[static_cast<size_t>(i)].Get() == holder)
                at = i;
        for (int i = 0; i < 64 && at < 0; ++i)
            if (auto* king = dynamic_cast<King*>(board->PieceAt(i)); king && static_cast<int>(king->Color) == board->Turn % 2)
                at = i;
        // With no such king on the board the cursor starts on the first square.
        if (at < 0)
            at = 0;
    } else {
        // Black sits across the table: their up is down the board, their
        // right towards the a-file.
        int toward = board->Turn % 2 == 0 ? 1 : -1;
        // For Black, Up from square 52 (row 6, column 4) goes to row 5, square 44, and Right goes
        // to column 3, square 51. At an edge the cursor stays where it is.
        int row = std::clamp(at / 8 + rows * toward, 0, 7);
        int column = std::clamp(at % 8 + columns * toward, 0, 7);
        at = row * 8 + column;
    }
    Input().SetKeyFocus(board->Squares[static_cast<size_t>(at)].Get());
    return true;
}

// The first child shown in the open promotion panel, or null when no choice is waiting. Its index
// among the children is also what the names of its choices are built from.
duo::SceneObject* KeyboardCursor::PromotionHalf()
{
    Board* board = TheBoard();
    duo::SceneObject* holder = board ? board->PawnEvolveHolder.Get() : nullptr;
    if (!holder || !holder->IsShown())
        return nullptr;
    for (int color = 0; color < holder->ChildCount(); ++color)
        if (duo::SceneObject* half = holder->Child(color); half && half->IsShownLocally())
            return half;
    return nullptr;
}

bool KeyboardCursor::WalkPromotion(int step)
{
    duo::SceneObject* half = PromotionHalf();
    if (!half)
        return false;
    std::vector<duo::SceneObject*> choices;
    for (PieceType kind : PanelKinds)
        if (duo::SceneObject* choice = half->FindChild(Pawn::PanelChoiceName(kind, half->ChildIndex())))
            choices.push_back(choice);
    // Besides having nothing to walk, an empty list would make the remainder below divide by zero.
    if (choices.empty())
        return false;
    int count = static_cast<int>(choices.size());
    // The walk wraps at both ends. A remainder can be negative in C++, so the count is added: from
    // the knight at 0 a step of -1 gives (-1 + 4) % 4 = 3, the queen.
    auto found = std::find(choices.begin(), choices.end(), Input().KeyFocus());
    // From outside the panel the walk starts on the queen, the usual choice.
    int next = found == choices.end() ? count - 1 : ((static_cast<int>(found - choices.begin()) + step) % count + count) % count;
    Input().SetKeyFocus(choices[static_cast<size_t>(next)]);
    return true;
}

// Once a half is showing and the letter names a piece, the key counts as used, even if that half
// has no such choice.
bool KeyboardCursor::ChoosePromotion(char letter)
{
    PieceType kind = Notation::PromotionKind(letter);
    duo::SceneObject* half = PromotionHalf();
    if (kind == PieceType::None || !half)
        return false;
    std::string name = Pawn::PanelChoiceName(kind, half->ChildIndex());
    if (duo::SceneObject* choice = half->FindChild(name))
        Input().TapObject(*choice);
    return true;
}

bool KeyboardCursor::TakeBack()
{
    // The near player's undo button first; a panel over it takes the tap,
    // as it would take a finger's.
    for (const char* name : {"UndoButton", "UndoButtonBlack"}) {
        std::vector<duo::SceneObject*> found;
        Owner().OwnerWorld()->FindAllByName(name, found);
        // Several objects may share the name. The first enabled button that accepts the tap ends
        // the search, so one key press takes back once at most.
        for (duo::SceneObject* object : found) {
            auto* button = object->Get<duo::Button>();
            if (button && button->Enabled && Input().TapObject(*object))
                return true;
        }
    }
    // The shortcut counts as used even when no button took the tap.
    return true;
}

// Deals with one thing per press, the save panel before the selection. With neither to close it
// returns false, so the key is left unused.
bool KeyboardCursor::LetGo()
{
    Board* board = TheBoard();
    if (!board)
        return false;
    // Escape on the save panel is its Cancel.
    if (auto* manager = duo::FindInScene<GameManager>(); manager && manager->SavePanel && manager->SavePanel->IsShown())
        if (duo::SceneObject* cancel = manager->SavePanel->FindChild("SaveBoard/SaveCloseButton"))
            return Input().TapObject(*cancel);
    // A square counts as selected if it carries either of the two marks as a child.
    bool selected = false;
    for (int i = 0; i < board->SquareCount(); ++i)
        if (duo::SceneObject* square = board->Squares[static_cast<size_t>(i)].Get();
            square && (square->FindChild("SelectedIcon") || square->FindChild("SelectedBkgr")))
            selected = true;
    if (!selected)
        return false;
    board->ClearSelection();
    return true;
}

}
