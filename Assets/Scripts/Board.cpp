/*
 * Ties the scene's squares, pieces and turn counter together and decides when the players may act
 * on them. OnCreate gathers the squares first, then either opens the stored record through
 * SetBoardIfLoaded and PrepareNewBoard or leaves the scene's own pieces standing. Each of these
 * paths ends by lowering IsAddingSavedPieces; while it is up, IsSettled stays false. The position
 * is read back from the pieces on the squares through PieceAt, so there is no second copy to keep
 * in step.
 */
#include "Assets/Scripts/Board.h"

#include <algorithm>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {

// What is wrong with the game to open, in the words of its log line.
std::string Problem(const RecordRefusal& why)
{
    using Fault = RecordRefusal::Fault;
    switch (why.Kind) {
    case Fault::TurnTooLarge:
        // No game comes near this; the counter must be able to go on counting.
        return "its turn " + std::to_string(why.Turn) + " is beyond any game";
    case Fault::CellNotCode:
    case Fault::CellEndsInMinus:
        return "its cells must be piece codes from -6 to 6";
    case Fault::CellCount:
        return "it has " + std::to_string(why.Count) + " cells, not 64";
    case Fault::KingCount:
        return "it must hold exactly one king of each colour";
    case Fault::PawnOnEndRow:
        return "a pawn stands on its first or last row";
    case Fault::TooManyPawns:
        return "one colour has more than eight pawns";
    case Fault::TooManyPieces:
        return "one colour has more than sixteen pieces";
    case Fault::WaitingKingInCheck:
        return "the king of the side that is not to move is in check";
    // These faults share the general sentence after the switch, which also gives the function a
    // result for a value that no case names.
    case Fault::FieldCount:
    case Fault::TurnNotNumber:
    case Fault::EmptyName:
    case Fault::NameNotText:
    case Fault::ThemeNotNumber:
        break;
    }
    return "it needs three fields (cells%turn%name) with a non-negative decimal turn";
}

}

void Board::OnCreate()
{
    MoveList = duo::FindInScene<Move>();
    SelectedColorTheme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    // The stored number may not fit the theme list: with eight themes, 8 or -1 falls back to 0.
    // With no themes at all it becomes 0 silently, and the squares keep the colours they have.
    if (SelectedColorTheme < 0 || SelectedColorTheme >= static_cast<int>(ColorThemes.size())) {
        if (!ColorThemes.empty())
            duo::Log::Warning("The stored colour theme " + std::to_string(SelectedColorTheme) +
                              " does not exist; the board uses the first theme.");
        SelectedColorTheme = 0;
    }
    PawnEvolveHolder = duo::FindByName("PawnEvolveTransform");
    StartRoutine(WaitAndClosePawnEvolve());

    duo::SceneObject& self = Owner();
    // Both lists are filled in child order, so one index names the same square in each, and the
    // order of the children decides which square is which. A child without a Square still takes
    // its place in m_squares, so later indices do not shift.
    Squares.clear();
    m_squares.clear();
    for (int i = 0; i < self.ChildCount(); ++i) {
        duo::SceneObject* child = self.Child(i);
        child->Name = "Square" + std::to_string(i);
        Squares.emplace_back(child);
        m_squares.emplace_back(child->Get<Square>());
        if (auto* image = child->Get<duo::Image>(); image && !ColorThemes.empty()) {
            const BoardColors& theme = ColorThemes[static_cast<size_t>(SelectedColorTheme)];
            image->Color = theme.OfSquare(i);
        }
    }

    // This must follow the loop above: PrepareNewBoard goes by SquareCount, which is 0 until the
    // squares are gathered.
    if (!duo::Preferences::ReadText(LoadedLevelKey, "").empty())
        SetBoardIfLoaded();
    else
        IsAddingSavedPieces = false;
}

duo::Routine Board::WaitAndClosePawnEvolve()
{
    co_await duo::WaitFor([this] { return PawnEvolveHolder.Get() != nullptr; });
    PawnEvolveHolder->SetShown(false);
}

PositionRecord Board::CurrentPosition() const
{
    PositionRecord position;
    CopyCells(position.Cells);
    position.Turn = Turn;
    return position;
}

void Board::CopyCells(std::vector<int>& cells) const
{
    cells.resize(static_cast<size_t>(SquareCount()));
    for (int i = 0; i < SquareCount(); ++i) {
        Piece* p = PieceAt(i);
        cells[static_cast<size_t>(i)] = p ? p->Code() : 0;
    }
}

void Board::ClearSelection()
{
    // The selection is the board's: any piece can let go of it.
    for (int i = 0; i < SquareCount(); ++i)
        if (Piece* p = PieceAt(i)) {
            p->ClearSelection();
            return;
        }
}

std::string Board::SaveBoard() const { return CurrentPosition().PositionText(); }

bool Board::SplitString(const std::string& RawData, std::string& board_cells, int& turn, std::string& name)
{
    auto fields = PositionRecord::SplitFields(RawData);
    if (fields.size() < 3)
        return false;
    auto value = PositionRecord::ReadNumber(fields[1]);
    if (!value)
        return false;
    // The results are written only after every check has passed, so a refused record leaves the
    // caller's variables as they were.
    board_cells = fields[0];
    turn = *value;
    name = fields[2];
    return true;
}

std::optional<std::vector<int>> Board::StringToIntList(const std::string& str) { return PositionRecord::ReadCells(str); }

void Board::SetBoardIfLoaded()
{
    std::string record = duo::Preferences::ReadText(LoadedLevelKey, "");
    RecordRefusal why;
    auto game = PositionRecord::ReadOpenGame(record, &why);
    if (!game) {
        // Keeps a long damaged record from flooding the log: past 200 characters only the
        // beginning is shown.
        std::string shown = record.size() > 200 ? record.substr(0, 200) + "..." : record;
        duo::Log::Error("The game to open cannot be read (" + Problem(why) + "): \"" + shown +
                        "\". A new game starts instead.");
        Notice::Tell("The saved game could not be opened: " + Problem(why) + ". A new game starts instead.");
        IsAddingSavedPieces = false;
        return;
    }
    // The turn is set before PrepareNewBoard lowers the flag, so whoever waits for the flag finds
    // turn and pieces belonging to the same game.
    Turn = game->Turn;
    PrepareNewBoard(game->Cells);
}

void Board::PrepareNewBoard(const std::vector<int>& NBoard)
{
    for (int i = 0; i < SquareCount(); ++i)
        if (duo::SceneObject* square = Squares[static_cast<size_t>(i)].Get())
            if (auto* old = square->FindInSubtree<Piece>())
                duo::Destroy(&old->Owner());

    // Too few cells leave the remaining squares empty, and surplus cells are ignored.
    int count = std::min(static_cast<int>(NBoard.size()), SquareCount());
    for (int i = 0; i < count; ++i) {
        int v = NBoard[static_cast<size_t>(i)];
        if (v == 0 || v < -6 || v > 6)
            continue;
        // White codes 1 to 6 map to templates 0 to 5, black codes -1 to -6 to templates 6 to 11: 4
        // gives 3, and -4 gives 5 + 4 = 9.
        size_t index = static_cast<size_t>(v < 0 ? 5 - v : v - 1);
        Piece* source = index < PieceTemplates.size() ? PieceTemplates[index].Get() : nullptr;
        Square* square = SquareAt(i);
        if (!source || !square) {
            duo::Log::Error("The board has no piece template for code " + std::to_string(v) + ".");
            continue;
        }
        duo::SceneObject& clone = duo::CloneTemplate(source->Owner(), &square->Owner());
        // PieceAt finds a piece through this link, not through the object tree, so without it the
        // clone would be missing from the position.
        square->piece = clone.Get<Piece>();
        clone.LocalPosition = {0, 0, 0};
    }
    IsAddingSavedPieces = false;
}

duo::SceneObject* Board::Canvas()
{
    // The search by name runs only while no canvas is held, and is repeated on the next call if it
    // found nothing.
    if (!m_canvas)
        m_canvas = duo::FindByName("Canvas");
    return m_canvas.Get();
}

bool Board::IsPromotionPending() const
{
    if (PawnEvolveHolder && PawnEvolveHolder->IsShownLocally())
        return true;
    // Covers the time when a pawn has arrived but the panel is not showing. A pawn still on its
    // way is left out here; IsSettled catches it by IsMoving.
    for (int i = 0; i < SquareCount(); ++i)
        if (Piece* p = PieceAt(i); p && p->Type == PieceType::Pawn && !p->IsMoving)
            if ((p->Color == PieceColor::White && p->PosY() == 7) || (p->Color == PieceColor::Black && p->PosY() == 0))
                return true;
    return false;
}

bool Board::IsSettled() const
{
    if (IsAddingSavedPieces)
        return false;
    for (int i = 0; i < SquareCount(); ++i)
        if (Piece* p = PieceAt(i); p && (!p->IsBound || !p->IsSetUp || p->IsMoving))
            return false;
    return !IsPromotionPending();
}

bool Board::IsGameOver()
{
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();
    // Without a manager in the scene the game counts as not over.
    return m_manager && m_manager->IsGameOver();
}

bool Board::AcceptsActions() { return IsSettled() && !IsGameOver(); }

}
