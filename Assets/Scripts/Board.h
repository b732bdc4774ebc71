// The hub of the game scene: the squares, the turn counter, the piece
// templates, the colour themes, the last-move markers and the flag that holds
// every setup back until the position on the board is final.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Assets/Scripts/BoardColors.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Component.h"
#include "Platform/SceneObject.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class GameManager;
class Move;
class Piece;
class Square;

class Board : public duo::Component {
public:
    DUO_COMPONENT(Board)

    duo::Ref<duo::SceneObject> SelectedIcon;
    std::vector<duo::Ref<duo::SceneObject>> Squares;
    std::vector<duo::Ref<Piece>> PieceTemplates;
    std::vector<BoardColors> ColorThemes;
    int SelectedColorTheme = 0;
    int Turn = 0;
    duo::Ref<duo::SceneObject> PawnEvolveHolder;
    duo::Ref<duo::SceneObject> LastMove1;
    duo::Ref<duo::SceneObject> LastMove2;
    duo::Ref<duochess::Move> MoveList;
    bool IsAddingSavedPieces = true;
    // True while the game in progress is being played back onto the board on
    // its resumption: moves land at once, and the watches for check, mate and
    // promotion wait until the last kept move is on the board.
    bool IsReplayingMoves = false;

    void OnCreate() override;

    // The position on the board now: the piece codes of its squares and the
    // turn counter, without a name.
    PositionRecord CurrentPosition() const;
    // The piece codes of the squares now, into `cells`; a caller that looks
    // at every frame hands the same vector back and allocates nothing.
    void CopyCells(std::vector<int>& cells) const;
    // Lets go of the selection the board holds, if any: the selection
    // background parked, the destination markers and the squares' listeners gone.
    void ClearSelection();
    // The position text: 64 cells of piece codes, "%", the turn counter.
    std::string SaveBoard() const;
    // Opens the open-game record stored under "LoadedLevel"; one that the
    // record reader refuses is logged, and the scene's own pieces stay.
    void SetBoardIfLoaded();
    // Splits a record at every "%"; false when it has fewer than three fields
    // or its turn is not a non-negative decimal number.
    static bool SplitString(const std::string& RawData, std::string& board_cells, int& turn, std::string& name);
    // The piece codes of a cell text; none when a character is neither "-"
    // nor a digit, a "-" has no digit after it, or a code lies outside -6..6.
    static std::optional<std::vector<int>> StringToIntList(const std::string& str);
    void PrepareNewBoard(const std::vector<int>& NBoard);

    // The square component of square `index`, and the piece standing on it.
    // Inline: every integer board reads all 64 squares through them.
    Square* SquareAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_squares.size()))
            return nullptr;
        return m_squares[static_cast<size_t>(index)].Get();
    }
    Piece* PieceAt(int index) const
    {
        Square* square = SquareAt(index);
        return square ? square->piece.Get() : nullptr;
    }
    int SquareCount() const { return static_cast<int>(Squares.size()); }
    // The top-level interface object, under which pieces and markers are parked.
    duo::SceneObject* Canvas();

    // True when nothing is moving, every piece on the board is bound and set
    // up, and no pawn waits on its last row for the promotion choice.
    bool IsSettled() const;
    bool IsPromotionPending() const;
    // Whether the players may act on the board now: select a piece, take a
    // move back, save. Refused while anything is unsettled or the game is over.
    bool AcceptsActions();
    bool IsGameOver();

private:
    duo::Routine WaitAndClosePawnEvolve();

    std::vector<duo::Ref<Square>> m_squares;
    duo::Ref<duo::SceneObject> m_canvas;
    duo::Ref<GameManager> m_manager;
};

}
