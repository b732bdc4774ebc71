#include "Assets/Scripts/GameKeeper.h"

#include <string>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Button.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {

// Frames the board may take to settle at a step of the play-back before it
// is given up; far more than any setup takes.
constexpr int SettleFrames = 120;

}

void GameKeeper::OnCreate()
{
    m_board = duo::FindInScene<Board>();
    m_history = duo::FindInScene<Move>();
    m_manager = duo::FindInScene<GameManager>();
    if (!m_board || !m_history)
        return;
    if (duo::SceneNote() == ContinueSceneNote) {
        std::string why;
        auto game = KeptGame::Read(duo::Preferences::ReadText(GameInProgressKey, ""), &why);
        if (game) {
            // Set before any fixed step, so that no watch looks at the board
            // until the kept game stands on it.
            m_board->IsReplayingMoves = true;
            StartRoutine(Resume(std::move(*game)));
            return;
        }
        duo::Log::Error("The game in progress cannot be continued (" + why + "); the game opens as it was started.");
    }
    StartRoutine(WaitForStart());
}

bool GameKeeper::BoardIsReady() const
{
    Board* board = m_board.Get();
    if (!board || !board->IsSettled())
        return false;
    for (int i = 0; i < board->SquareCount(); ++i)
        if (Square* square = board->SquareAt(i))
            if (Piece* standing = square->Owner().FindInSubtree<Piece>(); standing && square->piece.Get() != standing)
                return false;
    return true;
}

void GameKeeper::Begin(const PositionRecord& start)
{
    m_start = start;
    m_start->Name.clear();
    m_keptRevision = m_history ? m_history->Revision() : 0;
    m_ready = true;
}

duo::Routine GameKeeper::WaitForStart()
{
    co_await duo::WaitFor([this] { return BoardIsReady(); });
    Begin(m_board->CurrentPosition());
}

duo::Routine GameKeeper::Resume(KeptGame game)
{
    int frames = 0;
    co_await duo::WaitFor([&] { return BoardIsReady() || ++frames > SettleFrames; });
    PositionRecord at = m_board->CurrentPosition();
    if (!BoardIsReady() || at.Cells != game.Start.Cells || at.Turn != game.Start.Turn) {
        duo::Log::Error("The game in progress starts from a position the board did not open; it is not continued.");
        m_board->IsReplayingMoves = false;
        Begin(at);
        co_return;
    }
    m_isKept = true;
    size_t played = 0;
    for (size_t k = 0; k < game.Moves.size(); ++k) {
        bool is_last = k + 1 == game.Moves.size();
        if (!PlayBack(game.Moves[k], is_last)) {
            duo::Log::Error("The kept game's move " + std::to_string(k + 1) + " (" + game.Moves[k].Text() +
                            ") is not one the game offers; the game goes on from the move before it.");
            Notice::Tell("Only the first " + std::to_string(k) + " moves of the game in progress could be restored.");
            break;
        }
        ++played;
        // A piece a promotion has just made sets itself up in the next frame.
        if (!is_last && !BoardIsReady()) {
            frames = 0;
            co_await duo::WaitFor([&] { return BoardIsReady() || ++frames > SettleFrames; });
            if (!BoardIsReady()) {
                duo::Log::Error("The board did not settle while the game in progress was played back; it goes on from move " +
                                std::to_string(played) + ".");
                break;
            }
        }
    }
    m_board->IsReplayingMoves = false;
    Begin(game.Start);
    ContinueClock(game.Clock, played);
    // A game cut short is kept as it now stands.
    if (played != game.Moves.size())
        m_keptRevision = -1;
}

void GameKeeper::ContinueClock(const std::string& text, size_t played)
{
    auto* clock = duo::FindInScene<ChessClock>();
    std::optional<ClockState> state = text.empty() ? std::nullopt : ClockState::Read(text);
    if (!clock || !state)
        return;
    // A game cut short goes on with the times its next move was made with.
    if (played < state->BeforeMoves.size()) {
        state->Left = state->BeforeMoves[played];
        state->BeforeMoves.resize(played);
    }
    clock->Restore(*state);
}

bool GameKeeper::PlayBack(const KeptMove& move, bool is_last)
{
    Board& board = *m_board;
    Piece* piece = board.PieceAt(move.From);
    Square* target = board.SquareAt(move.To);
    if (!piece || !target || static_cast<int>(piece->Color) != board.Turn % 2 || !piece->Press || !piece->MaySelect())
        return false;
    piece->Press->Press();
    duo::Button* button = target->OwnButton();
    if (!target->Owner().FindChild("SelectedIcon") || !button || button->PressListenerCount() == 0) {
        piece->ClearSelection();
        return false;
    }
    button->Press();
    if (board.PieceAt(move.To) != piece)
        return false;

    auto* pawn = dynamic_cast<Pawn*>(piece);
    bool arrives = pawn && move.To / 8 == (pawn->Color == PieceColor::White ? 7 : 0);
    if (!arrives)
        return move.Promotion == 0;
    // A choice still open when the game was kept is left open: the pawn's
    // watch shows the panel once the play-back is over.
    if (move.Promotion == 0)
        return is_last;
    int color = static_cast<int>(pawn->Color);
    duo::SceneObject* half = board.PawnEvolveHolder ? board.PawnEvolveHolder->Child(color) : nullptr;
    if (!pawn->WatchLastRow() || !half)
        return false;
    duo::SceneObject* choice = half->FindChild(Pawn::PanelChoiceName(static_cast<PieceType>(move.Promotion), color));
    auto* choice_button = choice ? choice->Get<duo::Button>() : nullptr;
    if (!choice_button)
        return false;
    choice_button->Press();
    Piece* promoted = board.PieceAt(move.To);
    return promoted && static_cast<int>(promoted->Type) == move.Promotion;
}

std::optional<KeptGame> GameKeeper::CurrentGame() const
{
    if (!m_ready || !m_start || !m_board || !m_history)
        return std::nullopt;
    KeptGame game;
    game.Start = *m_start;
    for (const Moves& entry : m_history->Entries()) {
        if (entry.IsCastleRookHalf)
            continue;
        if (entry.NewPosition < 0)
            return std::nullopt;
        game.Moves.push_back({entry.PreviousPosition, entry.NewPosition, entry.PromotedTo});
    }
    game.Now = m_board->CurrentPosition();
    game.Now.Name.clear();
    // The clock as of this very moment, the move just made included.
    if (auto* clock = duo::FindInScene<ChessClock>(); clock && clock->IsOn())
        game.Clock = clock->StateNow().Text();
    return game;
}

// How the game ended, read from the manager: the one place where the game's
// endings reach the kept game.
bool GameKeeper::IsGameFinished() const { return m_manager && m_manager->Ending() != GameEnding::None; }

void GameKeeper::Ended(KeptGame& game) const
{
    if (!IsGameFinished())
        return;
    game.Result = GameManager::ResultText(m_manager->Result());
    switch (m_manager->Ending()) {
    case GameEnding::Checkmate:
        game.Ending = "checkmate";
        break;
    case GameEnding::Stalemate:
        game.Ending = "stalemate";
        break;
    case GameEnding::Resignation:
        game.Ending = "resignation";
        break;
    case GameEnding::Agreement:
        game.Ending = "agreement";
        break;
    case GameEnding::TimeOut:
        game.Ending = "timeout";
        break;
    case GameEnding::None:
        break;
    }
}

void GameKeeper::OnFrame()
{
    if (!m_ready || !m_history)
        return;
    if (m_history->Revision() != m_keptRevision || (IsGameFinished() && !m_finishKept))
        KeepNow();
}

void GameKeeper::KeepNow()
{
    if (!m_history || m_finishKept)
        return;
    bool finished = IsGameFinished();
    // The game that was kept has ended: it is kept as it ended, and the menu
    // offers it no more. A game that was never kept (opened on a finished
    // position) leaves the kept one alone.
    if (finished && !m_isKept)
        return;
    // With no new move there is nothing new to keep, but for a running
    // clock: the time the side to move has spent since its move is kept when
    // the players leave, so that leaving does not give it back.
    auto* clock = duo::FindInScene<ChessClock>();
    bool clock_runs = m_isKept && clock && clock->IsOn();
    if (!finished && m_history->Revision() == m_keptRevision && !clock_runs)
        return;
    auto game = CurrentGame();
    if (!game)
        return;
    Ended(*game);
    m_keptRevision = m_history->Revision();
    m_finishKept = finished;
    std::string text = game->Text();
    // What is stored is read back as the same game, or not stored at all.
    std::string why;
    if (!KeptGame::Read(text, &why)) {
        duo::Log::Error("The game in progress cannot be kept (" + why + ").");
        return;
    }
    m_isKept = true;
    duo::WriteResult result = duo::Preferences::WriteText(GameInProgressKey, text, duo::IfNotStored::KeepForThisRun);
    // Told once a run, at the first move that could not be kept: the game is
    // still kept for this run, so Exit and Continue go on working, and a
    // notice at every move would only get in the way of play. A store that
    // refused its place when it was opened has said already that nothing can
    // be saved.
    const duo::PreferencesStore& store = duo::Preferences::Store();
    bool first = store.UnstoredWritesOf(GameInProgressKey) == 1;
    bool refused_at_opening = store.Opening().What == duo::OpeningNews::Finding::Refused;
    if (!result && first && !refused_at_opening) {
        const Moves* last = m_history->Top();
        const Piece* mover = last ? last->Piece.Get() : nullptr;
        Notice::StoredOrTold(result, "The game in progress cannot be kept for next time",
            mover ? &mover->Owner() : nullptr);
    }
}

}
