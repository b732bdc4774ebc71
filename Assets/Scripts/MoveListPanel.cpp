#include "Assets/Scripts/MoveListPanel.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Platform/World.h"

namespace duochess {

namespace {
// A thumb never gets smaller than a finger can see.
constexpr float MinThumb = 48;

int Rows(const std::vector<duo::Ref<duo::Label>>& column) { return static_cast<int>(column.size()); }
}

void MoveListPanel::OnCreate() { Owner().SetShown(false); }

bool MoveListPanel::FindParts()
{
    if (!m_sheet)
        m_sheet = duo::FindInScene<ScoreSheet>();
    return m_sheet.Get() != nullptr;
}

bool MoveListPanel::IsOpen() const { return Owner().IsShownLocally(); }

void MoveListPanel::ShowFor(PieceColor side)
{
    int facing = static_cast<int>(side);
    if (IsOpen() && facing == m_facing) {
        Close();
        return;
    }
    m_facing = facing;
    if (Card)
        Card->RotationZ = side == PieceColor::Black ? 180.0f : 0.0f;
    if (T_Status)
        T_Status->Text.clear();
    Owner().SetShown(true);
    Refresh(true);
    std::vector<std::string> moves = m_sheet ? m_sheet->SanMoves() : std::vector<std::string> {};
    std::string played = moves.empty() ? "none yet" : std::to_string(moves.size()) + " played, the last " + moves.back();
    duo::Announce("Moves: " + played + ". " + Summary() + ".");
}

void MoveListPanel::Close() { Owner().SetShown(false); }

void MoveListPanel::OnFrame()
{
    if (!IsOpen() || !FindParts())
        return;
    if (m_sheet->Revision() != m_revision)
        Refresh(true);
    if (T_Summary) {
        std::string summary = Summary();
        if (T_Summary->Text != summary)
            T_Summary->Text = summary;
    }
}

void MoveListPanel::Refresh(bool to_end)
{
    if (!FindParts())
        return;
    m_revision = m_sheet->Revision();
    std::vector<std::string> moves = m_sheet->SanMoves();
    int turn = m_sheet->StartPosition().Turn;
    m_lines.clear();
    for (const std::string& move : moves) {
        if (turn % 2 == 0 || m_lines.empty())
            m_lines.push_back({std::to_string(turn / 2 + 1) + ".", turn % 2 == 0 ? move : "\u2026", ""});
        if (turn % 2 == 1)
            m_lines.back().Black = move;
        ++turn;
    }
    if (T_Summary)
        T_Summary->Text = Summary();
    ScrollTo(to_end ? LineCount() : m_first);
}

void MoveListPanel::ScrollTo(int first)
{
    int rows = Rows(Numbers);
    m_first = std::clamp(first, 0, std::max(0, LineCount() - rows));
    ShowRows();
}

void MoveListPanel::ShowRows()
{
    int rows = Rows(Numbers);
    for (int row = 0; row < rows; ++row) {
        int index = m_first + row;
        const Line* line = index < LineCount() ? &m_lines[static_cast<size_t>(index)] : nullptr;
        auto put = [&](const std::vector<duo::Ref<duo::Label>>& column, const std::string& text) {
            if (row < Rows(column))
                if (duo::Label* label = column[static_cast<size_t>(row)].Get(); label && label->Text != text)
                    label->Text = text;
        };
        put(Numbers, line ? line->Number : "");
        put(WhiteMoves, line ? line->White : (row == 0 && m_lines.empty() ? "No moves yet" : ""));
        put(BlackMoves, line ? line->Black : "");
    }
    // The thumb spans the share of the lines that show, where they are.
    duo::SceneObject* track = ScrollTrack.Get();
    duo::SceneObject* thumb = ScrollThumb.Get();
    if (!track || !thumb)
        return;
    bool scrolls = LineCount() > rows;
    track->SetShown(scrolls);
    if (!scrolls)
        return;
    float length = track->Height;
    float size = std::max(MinThumb, length * static_cast<float>(rows) / static_cast<float>(LineCount()));
    float travel = length - size;
    float at = travel * static_cast<float>(m_first) / static_cast<float>(LineCount() - rows);
    thumb->SetSize(thumb->Width, size);
    thumb->LocalPosition.y = length / 2 - size / 2 - at;
}

std::string MoveListPanel::Summary() const
{
    auto* manager = duo::FindInScene<GameManager>();
    auto* board = duo::FindInScene<Board>();
    GameResult result = manager ? manager->Result() : GameResult::None;
    std::string winner = result == GameResult::WhiteWins ? "White" : "Black";
    std::string score = " (" + GameManager::ResultText(result) + ")";
    switch (manager ? manager->Ending() : GameEnding::None) {
    case GameEnding::Checkmate:
        return "Checkmate: " + winner + " wins" + score;
    case GameEnding::Stalemate:
        return "Stalemate: a draw" + score;
    case GameEnding::Resignation:
        return std::string(ColorName(manager->Resigned())) + " resigns: " + winner + " wins" + score;
    case GameEnding::Agreement:
        return "Draw by agreement" + score;
    case GameEnding::TimeOut:
        return std::string(ColorName(manager->TimedOut())) + "'s time is up: " +
            (result == GameResult::Draw ? std::string("a draw") : winner + " wins") + score;
    case GameEnding::None:
        break;
    }
    if (!board)
        return "";
    return std::string(ColorName(static_cast<PieceColor>(board->Turn % 2))) + " to move";
}

void MoveListPanel::OnDragStart(const duo::PointerEvent& event)
{
    m_dragFirst = m_first;
    m_dragStartY = event.PressPosition.y;
}

void MoveListPanel::OnDragMove(const duo::PointerEvent& event)
{
    // Up the card, as its reader holds it, brings the later moves in.
    float moved = event.Position.y - m_dragStartY;
    if (m_facing == 1)
        moved = -moved;
    int rows = static_cast<int>(std::lround(moved / std::max(1.0f, RowHeight)));
    ScrollTo(m_dragFirst + rows);
}

void MoveListPanel::Export()
{
    if (!FindParts())
        return;
    if (T_Status)
        T_Status->Text = "Exporting\u2026";
    ++m_exports;
    StartRoutine(ExportWhenWritten());
}

duo::Routine MoveListPanel::ExportWhenWritten()
{
    int exports = m_exports;
    // A move still in flight is written when it lands and the game has
    // judged it; a promotion still waiting for its choice is not part of the
    // game yet.
    co_await duo::WaitFor([this] {
        auto* board = duo::FindInScene<Board>();
        return !m_sheet || m_sheet->IsJudged() || !board || board->IsPromotionPending();
    });
    if (!m_sheet || exports != m_exports)
        co_return;
    duo::ExportOutcome outcome = m_sheet->ExportGame();
    if (T_Status)
        T_Status->Text = Told(outcome);
}

std::string MoveListPanel::Told(const duo::ExportOutcome& outcome)
{
    using Kind = duo::ExportOutcome::Kind;
    switch (outcome.Result) {
    case Kind::Saved: {
        size_t slash = outcome.Path.rfind('/');
        std::string folder = slash == std::string::npos ? "" : outcome.Path.substr(0, slash);
        std::string name = slash == std::string::npos ? outcome.Path : outcome.Path.substr(slash + 1);
        std::string text = "Saved as " + name + (folder.empty() ? "" : " in " + folder);
        return text + (outcome.Copied ? ", and copied to the clipboard" : "");
    }
    case Kind::Shared:
        return "Ready to share";
    case Kind::Downloaded:
        return outcome.Path.empty() ? "Downloaded" : "Downloaded as " + outcome.Path;
    case Kind::Failed:
        break;
    }
    return "Not exported: " + outcome.Problem + (outcome.Copied ? " (the moves are on the clipboard)" : "");
}

}
