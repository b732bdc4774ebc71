#include "Assets/Scripts/Piece.h"

#include <cmath>
#include <cstdint>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/CapturedPieces.h"
#include "Assets/Scripts/Error.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "Platform/World.h"

namespace duochess {

namespace {
constexpr float MoveSeconds = 0.25f;
// A piece let go off its destinations slides back this quickly.
constexpr float ReturnSeconds = 0.12f;
}

const char* ColorName(PieceColor color) { return color == PieceColor::White ? "White" : "Black"; }

Piece::Piece() { TempBoard.reserve(64); }

int Piece::Value() const
{
    switch (Type) {
    case PieceType::Pawn:
        return 1;
    case PieceType::Knight:
    case PieceType::Bishop:
        return 3;
    case PieceType::Rook:
        return 5;
    case PieceType::Queen:
        return 9;
    default:
        return 0;
    }
}

std::string Piece::ToStringList(const std::vector<int>& l)
{
    std::string text;
    for (int v : l)
        text += std::to_string(v);
    return text;
}

duo::Image* Piece::OwnImage() const { return Get<duo::Image>(); }

void Piece::OnStart() { StartRoutine(WaitForPiecesToBeSetup2()); }

void Piece::TakeButtonAndBoard()
{
    Press = Get<duo::Button>();
    Board = duo::FindInScene<duochess::Board>();
}

bool Piece::IsPositionFinal() const { return Board && !Board->IsAddingSavedPieces; }

void Piece::BindToSquare(PieceType type)
{
    Type = type;
    TakeButtonAndBoard();
    if (duo::SceneObject* parent = Owner().Parent()) {
        CurrentSquare = parent->Get<Square>();
        Position = parent->ChildIndex();
    }
    IsBound = true;
}

duo::Routine Piece::WaitForPiecesToBeSetup2()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    SelectedBkgr = duo::FindByName("SelectedBkgr");
    BoardSnapshot = duo::FindInScene<duochess::BoardSnapshot>();
    CapturedP = duo::FindInScene<CapturedPieces>();
    if (Color == PieceColor::White) {
        Pattern = 1;
    } else {
        Pattern = -1;
        if (Color == PieceColor::Black)
            Owner().RotationZ = 180;
    }
    if (auto* self = dynamic_cast<duochess::King*>(this)) {
        PieceKing = self;
    } else {
        PieceKing = nullptr;
        for (duochess::King* king : duo::FindAllInScene<duochess::King>())
            if (king->Color == Color) {
                PieceKing = king;
                break;
            }
    }
    if (duo::SceneObject* picture = Owner().FindChild("Sprite"))
        if (auto* image = picture->Get<duo::Image>()) {
            image->Picture = Color != PieceColor::White ? B : W;
            image->FitToPicture();
        }
    IsSetUp = true;
    if (Board->Turn % 2 == static_cast<int>(Color) % 2)
        StartRoutine(IsMyTurn());
    else
        StartRoutine(IsNotMyTurn());
}

duo::Routine Piece::IsMyTurn()
{
    if (auto* image = OwnImage())
        image->ReceivesPresses = true;
    if (Press)
        Press->Enabled = true;
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 != static_cast<int>(Color) % 2; });
    StartRoutine(IsNotMyTurn());
}

duo::Routine Piece::IsNotMyTurn()
{
    if (Press)
        Press->Enabled = false;
    if (auto* image = OwnImage())
        image->ReceivesPresses = false;
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 == static_cast<int>(Color) % 2; });
    StartRoutine(IsMyTurn());
}

bool Piece::MaySelect() const { return Board && Board->AcceptsActions(); }

Piece* Piece::PieceOn(int ind) const { return Board ? Board->PieceAt(ind) : nullptr; }

bool Piece::OwnKingInCheck() const { return PieceKing && PieceKing->IsInCheck(); }

// Selection, markers and movement ----------------------------------------------------------------

void Piece::HighlightSelected()
{
    duo::SceneObject* background = SelectedBkgr.Get();
    if (!background || !CurrentSquare)
        return;
    background->MoveUnder(&CurrentSquare->Owner(), false);
    background->MakeFirstChild();
    background->LocalPosition = {0, 0, 0};
}

void Piece::ParkSelectionBackground()
{
    duo::SceneObject* background = SelectedBkgr.Get();
    duo::SceneObject* canvas = Board ? Board->Canvas() : nullptr;
    if (!background || !canvas)
        return;
    background->MoveUnder(canvas, false);
    background->MakeFirstChild();
    background->LocalPosition = {0, 0, 0};
}

void Piece::ClearSelection()
{
    ParkSelectionBackground();
    DeleteAllCurrentSelections();
    DeleteAllListeners();
}

void Piece::DeHighlightSelected()
{
    duo::Log::Error("Diselect");
    ParkSelectionBackground();
}

void Piece::DeleteAllCurrentSelections()
{
    if (!Board)
        return;
    for (auto& square : Board->Squares)
        if (duo::SceneObject* object = square.Get())
            while (duo::SceneObject* marker = object->FindChild("SelectedIcon"))
                duo::Destroy(marker);
}

void Piece::DeleteAllListeners()
{
    if (!Board)
        return;
    for (int i = 0; i < Board->SquareCount(); ++i)
        if (Square* square = Board->SquareAt(i))
            if (duo::Button* button = square->OwnButton())
                button->RemoveAddedPressListeners();
}

void Piece::MarkDestination(Square& square)
{
    if (!Board->SelectedIcon)
        return;
    duo::SceneObject& marker = duo::CloneTemplate(*Board->SelectedIcon, &square.Owner());
    marker.Name = "SelectedIcon";
    marker.SetAnchoredPosition({0, 0});
    marker.MakeLastChild();
}

void Piece::PrepareMovableSquares(const std::vector<int>& sqs)
{
    DeleteAllListeners();
    if (!Board)
        return;
    for (int element : sqs) {
        int temp = static_cast<std::uint8_t>(element);
        if (temp >= NoSquare)
            continue;
        Square* square = Board->SquareAt(temp);
        if (!square) {
            Error::IndexOutOfBoard();
            continue;
        }
        duo::Button* button = square->OwnButton();
        if (button)
            button->AddPressListener([self = duo::Ref<Piece>(this), temp] {
                if (Piece* piece = self.Get(); piece && piece->MaySelect())
                    piece->MovePiece(temp, false);
            });
        MarkDestination(*square);
    }
}

namespace {
void PlaceMarker(duo::SceneObject* marker, duo::SceneObject* parent, bool first)
{
    if (!marker || !parent)
        return;
    marker->MoveUnder(parent, false);
    if (first)
        marker->MakeFirstChild();
    marker->LocalPosition = {0, 0, 0};
}
}

void Piece::MovePiece(int ind, bool IsReversed)
{
    Square* SqTo = Board ? Board->SquareAt(ind) : nullptr;
    if (!SqTo) {
        Error::IndexOutOfBoard();
        return;
    }
    DeHighlightSelected();
    DeleteAllCurrentSelections();
    duo::SceneObject* canvas = Board->Canvas();

    if (!IsReversed) {
        PlaceMarker(Board->LastMove1.Get(), CurrentSquare ? &CurrentSquare->Owner() : nullptr, false);
        Piece* standing = SqTo->piece.Get();
        if (auto* sheet = duo::FindInScene<ScoreSheet>())
            sheet->NoteMove(*this, Position, ind, standing && standing->Color != Color ? standing : nullptr);
        if (standing && standing->Color != Color) {
            if (Board->MoveList)
                Board->MoveList->AddMove(Position, this, standing, ind);
            Capture(standing);
            duo::Log::Warning("Taken piece, remembering for eventual reverse");
        } else if (Board->MoveList) {
            Board->MoveList->AddMove(Position, this, nullptr, ind);
        }
    } else {
        PlaceMarker(Board->LastMove1.Get(), canvas, true);
    }

    SqTo->piece = this;
    if (Square* left = CurrentSquare.Get(); left && left != SqTo)
        left->piece = nullptr;
    CurrentSquare = SqTo;

    if (!IsReversed)
        PlaceMarker(Board->LastMove2.Get(), &SqTo->Owner(), false);
    else
        PlaceMarker(Board->LastMove2.Get(), canvas, true);

    if (Board->IsReplayingMoves) {
        // A kept game played back: the move is on its square at once.
        LandOn(*SqTo);
    } else {
        // In flight the piece is drawn above the board, then it lands on its square.
        if (canvas)
            Owner().MoveUnder(canvas, true);
        duo::Vec3 target = SqTo->Owner().LocalPosition;
        target.z = Owner().LocalPosition.z;
        duo::TweenLocalMove(Owner(), target, MoveSeconds, duo::Ease::OutQuad);
        IsMoving = true;
        StartRoutine(WaitAndChangeParent(MoveSeconds, SqTo));
    }

    MoveNumber += IsReversed ? -1 : 1;
    Board->Turn += IsReversed ? -1 : 1;
    DeleteAllListeners();
}

void Piece::Capture(Piece* piece)
{
    if (!piece)
        return;
    if (CapturedP)
        CapturedP->AddPieceToHolder(static_cast<int>(piece->Type), static_cast<int>(Color));
    if (duo::SceneObject* canvas = Board ? Board->Canvas() : nullptr) {
        piece->Owner().MoveUnder(canvas, true);
        piece->Owner().MakeFirstChild();
    }
}

duo::Routine Piece::WaitAndChangeParent(float time, duo::Ref<duochess::Square> SqTo)
{
    co_await duo::WaitGameSeconds(time);
    if (Square* square = SqTo.Get())
        LandOn(*square);
    IsMoving = false;
}

void Piece::LandOn(Square& square)
{
    duo::SceneObject& self = Owner();
    self.MoveUnder(&square.Owner(), true);
    Position = self.Parent()->ChildIndex();
    // Land on the square's centre whatever the frame times were; this also
    // ends the move's tween, which would otherwise go on in the square's space.
    duo::Vec3 centre {0, 0, self.LocalPosition.z};
    self.LocalPosition = centre;
    duo::TweenLocalMove(self, centre, 0);
}

// Dragging -----------------------------------------------------------------------------------------

void Piece::OnDragStart(const duo::PointerEvent& event)
{
    m_dragged = false;
    duo::SceneObject* canvas = Board ? Board->Canvas() : nullptr;
    if (!canvas || !Press || !Press->Enabled || !CurrentSquare || IsMoving || !MaySelect())
        return;
    // Taking hold of a piece selects it, as a tap does, so that its
    // destinations show while it is carried.
    Press->Press();
    duo::SceneObject& self = Owner();
    self.MoveUnder(canvas, true);
    self.MakeLastChild();
    duo::Vec3 at = self.Position();
    m_grab = {at.x - event.PressPosition.x, at.y - event.PressPosition.y};
    m_dragged = true;
    OnDragMove(event);
}

void Piece::OnDragMove(const duo::PointerEvent& event)
{
    if (!m_dragged)
        return;
    duo::SceneObject& self = Owner();
    self.SetPosition({event.Position.x + m_grab.x, event.Position.y + m_grab.y, self.LocalPosition.z});
}

Square* Piece::SquareUnder(duo::Vec2 point) const
{
    if (!Board)
        return nullptr;
    for (int i = 0; i < Board->SquareCount(); ++i)
        if (Square* square = Board->SquareAt(i)) {
            const duo::SceneObject& object = square->Owner();
            duo::Vec2 local = object.LocalToWorld().Inverse().Apply(point);
            if (std::abs(local.x) <= object.Width / 2 && std::abs(local.y) <= object.Height / 2)
                return square;
        }
    return nullptr;
}

void Piece::OnDragEnd(const duo::PointerEvent& event)
{
    if (!m_dragged)
        return;
    OnDragMove(event);
    m_dragged = false;
    // Let go on an armed square, the square's press plays the move, and the
    // move's animation starts from where the piece was let go.
    Square* target = SquareUnder(event.Position);
    if (target && target != CurrentSquare.Get()) {
        duo::Button* button = target->OwnButton();
        if (button && button->Enabled && button->PressListenerCount() > 0)
            button->Press();
        if (IsMoving)
            return;
    }
    // Anywhere else the piece goes back to its square and stays selected.
    if (Square* home = CurrentSquare.Get()) {
        duo::SceneObject& self = Owner();
        self.MoveUnder(&home->Owner(), true);
        duo::TweenLocalMove(self, {0, 0, self.LocalPosition.z}, ReturnSeconds, duo::Ease::OutQuad);
    }
}

// Legality filters ---------------------------------------------------------------------------------

bool Piece::IsCheckIfPieceMoves(int WhereToMove)
{
    if (!BoardSnapshot || !PieceKing)
        return false;
    TempBoard = BoardSnapshot->SetSnapShot(static_cast<int>(Type) * Pattern, WhereToMove);
    if (Position >= 0 && Position < static_cast<int>(TempBoard.size()))
        TempBoard[static_cast<size_t>(Position)] = 0;
    return BoardSnapshot::IsSquareInCheck(TempBoard, static_cast<int>(Color), PieceKing->Position);
}

int Piece::IsValidCheckRemover(int ind)
{
    if (ind == NoSquare || ind < 0 || ind > 63)
        return NoSquare;
    return IsCheckIfPieceMoves(ind) ? NoSquare : ind;
}

// Line pieces --------------------------------------------------------------------------------------

int Piece::LineMoveTest(int ind, int y, int x, bool king_in_check)
{
    if (!Lands(ind, y, x) || PieceOn(ind) || !PinTestPasses(ind, king_in_check))
        return NoSquare;
    return ind;
}

int Piece::LineCaptureTest(int ind, int y, int x, bool king_in_check)
{
    if (!Lands(ind, y, x))
        return NoSquare;
    Piece* standing = PieceOn(ind);
    if (!standing || standing->Color == Color || !PinTestPasses(ind, king_in_check))
        return NoSquare;
    return ind;
}

std::vector<int> Piece::LineCandidates(const BoardStep* directions, int count, int& cursor_y, int& cursor_x)
{
    bool king_in_check = OwnKingInCheck();
    std::vector<int> list;
    auto offer = [&](int s) {
        if (!king_in_check || IsValidCheckRemover(s) == s)
            list.push_back(s);
    };
    for (int d = 0; d < count; ++d) {
        BoardStep step = directions[d];
        cursor_y = PosY();
        cursor_x = PosX();
        for (;;) {
            int s = cursor_x + 8 * cursor_y + step.Index();
            int y = cursor_y + step.Rows;
            int x = cursor_x + step.Columns;
            if (LineMoveTest(s, y, x, king_in_check) == s) {
                offer(s);
                cursor_y = y;
                cursor_x = x;
                continue;
            }
            if (LineCaptureTest(s, y, x, king_in_check) == s)
                offer(s);
            break;
        }
    }
    return list;
}

bool Piece::LineIsChecking(const BoardStep* directions, int count, int sq, bool pin_test_at_ray_end, int& cursor_y,
    int& cursor_x)
{
    bool king_in_check = OwnKingInCheck();
    for (int d = 0; d < count; ++d) {
        BoardStep step = directions[d];
        cursor_y = PosY();
        cursor_x = PosX();
        for (;;) {
            int s = cursor_x + 8 * cursor_y + step.Index();
            int y = cursor_y + step.Rows;
            int x = cursor_x + step.Columns;
            if (LineMoveTest(s, y, x, king_in_check) == s) {
                if (s == sq)
                    return true;
                cursor_y = y;
                cursor_x = x;
                continue;
            }
            bool attacked = Lands(s, y, x) && (!pin_test_at_ray_end || PinTestPasses(s, king_in_check));
            if (attacked && s == sq)
                return true;
            break;
        }
    }
    return false;
}

}
