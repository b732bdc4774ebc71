#include "Assets/Scripts/Board.h"

#include <algorithm>
#include <charconv>

#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Image.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

void Board::OnCreate()
{
    MoveList = duo::FindInScene<Move>();
    SelectedColorTheme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    if (SelectedColorTheme < 0 || SelectedColorTheme >= static_cast<int>(ColorThemes.size())) {
        if (!ColorThemes.empty())
            duo::Log::Warning("The stored colour theme " + std::to_string(SelectedColorTheme) +
                              " does not exist; the board uses the first theme.");
        SelectedColorTheme = 0;
    }
    PawnEvolveHolder = duo::FindByName("PawnEvolveTransform");
    StartRoutine(WaitAndClosePawnEvolve());

    duo::SceneObject& self = Owner();
    Squares.clear();
    m_squares.clear();
    for (int i = 0; i < self.ChildCount(); ++i) {
        duo::SceneObject* child = self.Child(i);
        child->Name = "Square" + std::to_string(i);
        Squares.emplace_back(child);
        m_squares.emplace_back(child->Get<Square>());
        if (auto* image = child->Get<duo::Image>(); image && !ColorThemes.empty()) {
            const BoardColors& theme = ColorThemes[static_cast<size_t>(SelectedColorTheme)];
            image->Color = (i / 8 + i % 8) % 2 == 0 ? theme.Sq2 : theme.Sq1;
        }
    }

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

std::string Board::SaveBoard() const
{
    std::string text;
    text.reserve(140);
    for (int i = 0; i < SquareCount(); ++i) {
        Piece* p = PieceAt(i);
        text += std::to_string(p ? p->Code() : 0);
    }
    text += "%";
    text += std::to_string(Turn);
    return text;
}

bool Board::SplitString(const std::string& RawData, std::string& board_cells, int& turn, std::string& name)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = RawData.find('%', start);
        fields.push_back(RawData.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (fields.size() < 3)
        return false;
    const std::string& turn_text = fields[1];
    if (turn_text.empty() || !std::all_of(turn_text.begin(), turn_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    auto [end, error] = std::from_chars(turn_text.data(), turn_text.data() + turn_text.size(), value);
    if (error != std::errc() || end != turn_text.data() + turn_text.size())
        return false;
    board_cells = fields[0];
    turn = value;
    name = fields[2];
    return true;
}

std::optional<std::vector<int>> Board::StringToIntList(const std::string& str)
{
    std::vector<int> codes;
    codes.reserve(64);
    for (size_t i = 0; i < str.size(); ++i) {
        int sign = 1;
        if (str[i] == '-') {
            sign = -1;
            if (++i == str.size())
                return std::nullopt;
        }
        char c = str[i];
        if (c < '0' || c > '6' || (sign < 0 && c == '0'))
            return std::nullopt;
        codes.push_back(sign * (c - '0'));
    }
    return codes;
}

std::optional<std::string> Board::CheckRecord(const std::string& record, int& turn, std::vector<int>& cells) const
{
    std::string cell_text;
    std::string name;
    if (!SplitString(record, cell_text, turn, name))
        return "it needs three fields (cells%turn%name) with a non-negative decimal turn";
    // No game comes near this; the counter must be able to go on counting.
    if (turn > 1000000000)
        return "its turn " + std::to_string(turn) + " is beyond any game";
    auto codes = StringToIntList(cell_text);
    if (!codes)
        return "its cells must be piece codes from -6 to 6";
    if (codes->size() != 64)
        return "it has " + std::to_string(codes->size()) + " cells, not 64";
    if (std::count(codes->begin(), codes->end(), 6) != 1 || std::count(codes->begin(), codes->end(), -6) != 1)
        return "it must hold exactly one king of each colour";
    // The side that has just moved cannot have left its own king attacked.
    int waiting = turn % 2 == 0 ? -6 : 6;
    int waiting_square = static_cast<int>(std::find(codes->begin(), codes->end(), waiting) - codes->begin());
    if (BoardSnapshot::IsSquareInCheck(*codes, waiting == 6 ? 0 : 1, waiting_square))
        return "the king of the side that is not to move is in check";
    cells = std::move(*codes);
    return std::nullopt;
}

void Board::SetBoardIfLoaded()
{
    std::string record = duo::Preferences::ReadText(LoadedLevelKey, "");
    int turn = 0;
    std::vector<int> cells;
    if (auto problem = CheckRecord(record, turn, cells)) {
        duo::Log::Error("The game to open cannot be read (" + *problem + "): \"" + record +
                        "\". A new game starts instead.");
        IsAddingSavedPieces = false;
        return;
    }
    Turn = turn;
    PrepareNewBoard(cells);
}

void Board::PrepareNewBoard(const std::vector<int>& NBoard)
{
    for (int i = 0; i < SquareCount(); ++i)
        if (duo::SceneObject* square = Squares[static_cast<size_t>(i)].Get())
            if (auto* old = square->FindInSubtree<Piece>())
                duo::Destroy(&old->Owner());

    int count = std::min(static_cast<int>(NBoard.size()), SquareCount());
    for (int i = 0; i < count; ++i) {
        int v = NBoard[static_cast<size_t>(i)];
        if (v == 0 || v < -6 || v > 6)
            continue;
        size_t index = static_cast<size_t>(v < 0 ? 5 - v : v - 1);
        Piece* source = index < PieceTemplates.size() ? PieceTemplates[index].Get() : nullptr;
        Square* square = SquareAt(i);
        if (!source || !square) {
            duo::Log::Error("The board has no piece template for code " + std::to_string(v) + ".");
            continue;
        }
        duo::SceneObject& clone = duo::CloneTemplate(source->Owner(), &square->Owner());
        square->piece = clone.Get<Piece>();
        clone.LocalPosition = {0, 0, 0};
    }
    IsAddingSavedPieces = false;
}

duo::SceneObject* Board::Canvas()
{
    if (!m_canvas)
        m_canvas = duo::FindByName("Canvas");
    return m_canvas.Get();
}

bool Board::IsPromotionPending() const
{
    if (PawnEvolveHolder && PawnEvolveHolder->IsShownLocally())
        return true;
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
    return m_manager && m_manager->IsGameOver();
}

bool Board::AcceptsActions() { return IsSettled() && !IsGameOver(); }

}
