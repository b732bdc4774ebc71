// What all six piece kinds share: their data, the binding to colour, king and
// picture, the turn gate, selection and destination markers, the move itself,
// capture, and the two legality filters on the integer board.
#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "Platform/Button.h"
#include "Platform/Component.h"
#include "Platform/SceneObject.h"
#include "Platform/Image.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/Picture.h"

namespace duochess {

class Board;
class BoardSnapshot;
class CapturedPieces;
class King;
class Square;

enum class PieceType { None = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };
enum class PieceColor { White = 0, Black = 1 };

// The no-square value: what a square test returns for a refused destination.
inline constexpr int NoSquare = 100;

const char* ColorName(PieceColor color);
// The colour of the other side.
constexpr PieceColor OtherColor(PieceColor color) { return color == PieceColor::White ? PieceColor::Black : PieceColor::White; }

// One step along the board: rows towards Black's home row, columns towards
// the h-file.
struct BoardStep {
    int Rows;
    int Columns;
    constexpr int Index() const { return 8 * Rows + Columns; }
};

class Piece : public duo::Component {
public:
    Piece();

    int Position = 0;
    duo::PictureRef W;
    duo::PictureRef B;
    duo::Ref<duochess::King> PieceKing;
    int MoveNumber = 0;
    duo::Ref<duochess::Square> CurrentSquare;
    duo::Ref<duo::Button> Press;
    duo::Ref<duochess::Board> Board;
    duo::Ref<duochess::BoardSnapshot> BoardSnapshot;
    duo::Ref<duo::SceneObject> SelectedBkgr;
    duo::Ref<duochess::CapturedPieces> CapturedP;
    PieceType Type = PieceType::None;
    PieceColor Color = PieceColor::White;
    std::vector<int> TempBoard;
    int Pattern = 0;

    // Where the piece is in its life: bound by its kind setup, set up by the
    // base setup, and in flight during a move's animation.
    bool IsBound = false;
    bool IsSetUp = false;
    bool IsMoving = false;

    int PosX() const { return Position % 8; }
    int PosY() const { return Position / 8; }
    int Value() const;
    int Code() const { return (Color == PieceColor::White ? 1 : -1) * static_cast<int>(Type); }
    static std::string ToStringList(const std::vector<int>& l);

    void OnStart() override;

    // Drag to move: the piece follows the finger and plays the move when let
    // go on a square its selection has armed; anywhere else it goes back.
    unsigned PointerHandlers() const override { return duo::HandlesDrag; }
    void OnDragStart(const duo::PointerEvent& event) override;
    void OnDragMove(const duo::PointerEvent& event) override;
    void OnDragEnd(const duo::PointerEvent& event) override;
    bool IsDragged() const { return m_dragged; }

    // Selection, destination markers and movement.
    void HighlightSelected();
    void DeHighlightSelected();
    void DeleteAllCurrentSelections();
    void PrepareMovableSquares(const std::vector<int>& sqs);
    void DeleteAllListeners();
    void MovePiece(int ind, bool IsReversed);
    void Capture(Piece* piece);

    // The legality filters on the integer board.
    int IsValidCheckRemover(int ind);
    bool IsCheckIfPieceMoves(int WhereToMove);

    // Whether a press on this piece may select it now.
    bool MaySelect() const;
    // Parks the selection background without a log line.
    void ParkSelectionBackground();
    // Lets go of the selection on the board, whichever piece holds it: the
    // background parked, the destination markers and the squares' listeners gone.
    void ClearSelection();

protected:
    duo::Routine WaitForPiecesToBeSetup2();
    duo::Routine IsMyTurn();
    duo::Routine IsNotMyTurn();
    duo::Routine WaitAndChangeParent(float time, duo::Ref<duochess::Square> SqTo);
    // The end of a move: the piece becomes its square's child, in its centre.
    void LandOn(Square& square);

    // The first half of every kind's setup: the piece's button and the board.
    void TakeButtonAndBoard();
    bool IsPositionFinal() const;
    // The kind setup once the position is final: type, square and index.
    void BindToSquare(PieceType type);

    // The landing rule: a step meant to reach row `y` and column `x` lands on
    // `ind` only when `ind` is on the board on that row and column.
    static bool Lands(int ind, int y, int x) { return ind >= 0 && ind <= 63 && ind / 8 == y && ind % 8 == x; }
    Piece* PieceOn(int ind) const;
    void MarkDestination(Square& square);
    bool OwnKingInCheck() const;
    // The pin test: with the own king in check it passes (the check-removal
    // filter decides instead); otherwise the piece may not expose its king.
    bool PinTestPasses(int ind, bool king_in_check) { return king_in_check || !IsCheckIfPieceMoves(ind); }

    // The line pieces' square tests and walks, shared by bishop, rook and queen.
    int LineMoveTest(int ind, int y, int x, bool king_in_check);
    int LineCaptureTest(int ind, int y, int x, bool king_in_check);
    std::vector<int> LineCandidates(const BoardStep* directions, int count, int& cursor_y, int& cursor_x);
    bool LineIsChecking(const BoardStep* directions, int count, int sq, bool pin_test_at_ray_end, int& cursor_y,
        int& cursor_x);

private:
    duo::Image* OwnImage() const;
    Square* SquareUnder(duo::Vec2 point) const;

    bool m_dragged = false;
    // From the press to the piece's centre, kept while it is carried.
    duo::Vec2 m_grab;
};

// The operations every kind offers under the same names; nothing calls through
// it, callers choose the kind by `Type`.
template<class T>
concept IPieceBehaviour = std::derived_from<T, Piece> && requires(T& kind, Piece* other, std::vector<int> sqs) {
    kind.MovePiece(0, false);
    kind.SelectPiece(other);
    kind.PrepareMovableSquares(sqs);
    kind.Capture(other);
    { kind.HasValidMove() } -> std::same_as<bool>;
    { kind.CanRemoveCheck() } -> std::same_as<bool>;
    { kind.IsChecking(0) } -> std::same_as<bool>;
};

}
