/*
 * Holds the outcome of the game and drives what surrounds the board: the end panels, the save
 * panel with its slot and name field, and the changes of scene. Each way to end the game returns
 * at once if it is already over and otherwise goes through Finish, so the first ending stands. The
 * methods that leave the scene call KeepGame before opening the next one, so the keeper can store
 * the game while its board still exists.
 */
#include "Assets/Scripts/GameManager.h"

#include <algorithm>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameKeeper.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {
constexpr float SavePanelSeconds = 0.25f;
}

void GameManager::OnCreate()
{
    ShowSlot();
    // The save board starts at zero scale so that OpenSaveBoard can grow it to full size.
    if (SaveBoard)
        SaveBoard->LocalScale = {0, 0, 0};
    for (auto* panel : {EndScreen.Get(), StaleMateScreen.Get(), SavePanel.Get(), ResignScreen.Get(), DrawScreen.Get(),
             TimeOutScreen.Get()})
        if (panel)
            panel->SetShown(false);
    // "%" separates the fields of a saved record, so a name cannot hold one.
    if (SavedBoardName) {
        SavedBoardName->Accept = [](char32_t c) { return c != U'%'; };
        SavedBoardName->OnRefused = [this](char32_t, duo::TypingRefusal why) {
            if (why == duo::TypingRefusal::NotAccepted)
                ShowNameHint("\u201C%\u201D cannot be part of a name");
            else
                ShowNameHint("A name has at most " + std::to_string(SavedBoardName ? SavedBoardName->MaxLength : 0) +
                             " characters");
        };
        // Enter in the name field saves, as the save button does.
        SavedBoardName->OnSubmit = [this] { SaveBoardInSlot(); };
    }
    if (T_NameHint)
        T_NameHint->Owner().SetShown(false);
}

void GameManager::OnFrame()
{
    int ready = SavedBoardName && !SavedBoardName->Text.empty() ? 1 : 0;
    // The button's colours are touched only when the name turns from empty to filled or back.
    if (ready == m_saveReadyShown)
        return;
    m_saveReadyShown = ready;
    if (SaveConfirmFace)
        SaveConfirmFace->Color = ready ? SaveReady : SaveWaiting;
    if (SaveConfirmLabel)
        SaveConfirmLabel->Color = ready ? SaveLabelReady : SaveLabelWaiting;
}

void GameManager::ShowSlot()
{
    // Slot counts from 0 but is shown from 1, so slot 0 reads "1".
    if (T_Text)
        T_Text->Text = std::to_string(Slot + 1);
    if (T_SlotHint)
        T_SlotHint->Text = SlotHintText();
}

std::string GameManager::SlotHintText() const
{
    int slot = std::clamp(Slot, 0, SlotCount - 1);
    std::string held = duo::Preferences::ReadText(SavedGameKey(slot), "");
    if (held.empty() && !SavedBoard::HoldsNoText(slot))
        return "An empty slot";
    auto record = PositionRecord::ReadSlot(held);
    if (!record)
        return "Saving replaces a save that cannot be read";
    return "Saving replaces \u201C" + PositionRecord::ShownName(record->Name, 16) + "\u201D";
}

void GameManager::ShowNameHint(const std::string& text)
{
    if (!T_NameHint)
        return;
    T_NameHint->Text = text;
    T_NameHint->Owner().SetShown(true);
    // The two hints take turns: the slot hint stays hidden until PutNameHintAway brings it back.
    if (T_SlotHint)
        T_SlotHint->Owner().SetShown(false);
    StartRoutine(PutNameHintAway(++m_nameHints));
}

duo::Routine GameManager::PutNameHintAway(int shown)
{
    co_await duo::WaitRealSeconds(NameHintSeconds);
    // A newer hint has its own routine, so this one must leave it alone: if hint 2 appears while
    // hint 1 waits, the first routine holds 1, finds 2 and stops, and hint 2 keeps its full time.
    if (shown != m_nameHints)
        co_return;
    if (T_NameHint)
        T_NameHint->Owner().SetShown(false);
    if (T_SlotHint)
        T_SlotHint->Owner().SetShown(true);
}

void GameManager::Plus()
{
    if (Slot < SlotCount - 1)
        ++Slot;
    ShowSlot();
}

void GameManager::Minus()
{
    if (Slot > 0)
        --Slot;
    ShowSlot();
}

// Only records the ending. The callers check m_gameOver beforehand and show their own panel
// afterwards.
void GameManager::Finish(GameEnding ending, GameResult result)
{
    m_gameOver = true;
    m_ending = ending;
    m_result = result;
}

void GameManager::EndGameChk(const std::string& WinnerText)
{
    if (m_gameOver)
        return;
    // The result is the one the screen names; a text that names no colour
    // is read from the board: the watch judges the side to move, so the side
    // that has just moved wins.
    bool white_wins = WinnerText.rfind(ColorName(PieceColor::White), 0) == 0;
    // rfind with position 0 can match only at the start, so the text must begin with the colour's
    // name. Otherwise an odd Turn means Black is to move: at Turn 7 White has just moved and wins.
    // With no board to ask either, the result is a win for Black.
    if (!white_wins && WinnerText.rfind(ColorName(PieceColor::Black), 0) != 0)
        if (auto* board = duo::FindInScene<Board>())
            white_wins = board->Turn % 2 == 1;
    Finish(GameEnding::Checkmate, white_wins ? GameResult::WhiteWins : GameResult::BlackWins);
    StartRoutine(EndRoutine(EndScreen));
    if (T_WinnerText)
        T_WinnerText->Text = WinnerText;
}

void GameManager::EndGameStlm()
{
    if (m_gameOver)
        return;
    Finish(GameEnding::Stalemate, GameResult::Draw);
    StartRoutine(EndRoutine(StaleMateScreen));
}

void GameManager::Resign(PieceColor side)
{
    if (m_gameOver)
        return;
    m_resigned = side;
    Finish(GameEnding::Resignation, side == PieceColor::White ? GameResult::BlackWins : GameResult::WhiteWins);
    PieceColor winner = OtherColor(side);
    if (T_ResignText)
        T_ResignText->Text = std::string(ColorName(side)) + " resigns";
    if (T_ResignWinnerText)
        T_ResignWinnerText->Text = std::string(ColorName(winner)) + " wins!";
    ShowAtOnce(ResignScreen.Get());
}

void GameManager::TimeOut(PieceColor side)
{
    if (m_gameOver)
        return;
    PieceColor other = OtherColor(side);
    // The side whose time ran out loses unless the opponent has nothing but a king, which makes it
    // a draw. One other piece is enough: if Black's time ends while White has a king and a pawn,
    // White wins. Without a board the flag stays true and the game is drawn.
    bool only_king = true;
    if (auto* board = duo::FindInScene<Board>())
        for (int i = 0; i < board->SquareCount(); ++i)
            if (Piece* piece = board->PieceAt(i); piece && piece->Color == other && piece->Type != PieceType::King)
                only_king = false;
    m_timedOut = side;
    Finish(GameEnding::TimeOut, only_king ? GameResult::Draw
                                          : other == PieceColor::White ? GameResult::WhiteWins : GameResult::BlackWins);
    if (T_TimeOutText)
        T_TimeOutText->Text = std::string(ColorName(side)) + "'s time is up";
    if (T_TimeOutResultText)
        T_TimeOutResultText->Text = only_king ? std::string("A draw: ") + ColorName(other) + " has only the king"
                                              : std::string(ColorName(other)) + " wins!";
    ShowAtOnce(TimeOutScreen.Get());
}

void GameManager::AgreeDraw()
{
    if (m_gameOver)
        return;
    Finish(GameEnding::Agreement, GameResult::Draw);
    ShowAtOnce(DrawScreen.Get());
}

// These are the result marks of PGN, the common text format for chess games, where "*" stands for
// a game without a result.
std::string GameManager::ResultText(GameResult result)
{
    switch (result) {
    case GameResult::WhiteWins:
        return "1-0";
    case GameResult::BlackWins:
        return "0-1";
    case GameResult::Draw:
        return "1/2-1/2";
    case GameResult::None:
        break;
    }
    return "*";
}

// The panel appears about 2.5 seconds after the ending, in real time. The game already counts as
// over during the pause, so no second ending can start. The Ref is tested after the waits because
// the panel may be gone by then.
duo::Routine GameManager::EndRoutine(duo::Ref<duo::SceneObject> panel)
{
    duo::Vibrate();
    co_await duo::WaitRealSeconds(0.5);
    duo::Vibrate();
    co_await duo::WaitRealSeconds(2);
    if (panel)
        panel->SetShown(true);
}

// The players ended the game themselves and see it end at once; the board's
// own endings keep their pause, in which the last move can be taken in.
void GameManager::ShowAtOnce(duo::SceneObject* panel)
{
    duo::Vibrate();
    if (panel)
        panel->SetShown(true);
}

void GameManager::KeepGame()
{
    // Without a keeper in the scene nothing is stored, and the caller goes on to leave all the
    // same.
    if (auto* keeper = duo::FindInScene<GameKeeper>())
        keeper->KeepNow();
}

// The game being played stays kept: the menu offers to continue it until a
// move of another game replaces it.
void GameManager::RestartGame()
{
    KeepGame();
    duo::OpenScene(duo::SceneName());
}

void GameManager::Rematch()
{
    KeepGame();
    // The level key is emptied before the scene opens; RestartGame leaves it as it is and reopens
    // the current scene.
    duo::Preferences::WriteText(LoadedLevelKey, "");
    duo::OpenScene("Chess");
}

void GameManager::Exit()
{
    KeepGame();
    duo::OpenScene("Menu");
}

void GameManager::OpenSaveBoard()
{
    // The position waits for the promotion choice before it can be saved.
    if (auto* board = duo::FindInScene<Board>(); board && board->IsPromotionPending())
        return;
    // Each opening gets a number that a closing still under way can compare. If the panel closes
    // during opening 3 and is opened again at once, the count is 4 when the delayed call runs, and
    // the panel is not hidden.
    ++m_panelOpenings;
    ShowSlot();
    if (SavePanel)
        SavePanel->SetShown(true);
    if (SaveBoard)
        duo::TweenLocalScale(*SaveBoard, {1, 1, 1}, SavePanelSeconds, duo::Ease::InQuad);
}

void GameManager::CloseSaveBoard()
{
    if (SaveBoard)
        duo::TweenLocalScale(*SaveBoard, {0, 0, 0}, SavePanelSeconds, duo::Ease::InQuad);
    // A panel opened again before this closing ends stays open.
    int opening = m_panelOpenings;
    // The panel is hidden only after the same time the shrinking takes, so the animation can be
    // seen to its end.
    CallAfter(
        SavePanelSeconds,
        [this, opening] {
            if (opening == m_panelOpenings)
                FullyCloseSavePanel();
        },
        "FullyCloseSavePanel");
}

void GameManager::FullyCloseSavePanel()
{
    if (SavePanel)
        SavePanel->SetShown(false);
}

void GameManager::SaveBoardInSlot()
{
    std::string name = SavedBoardName ? SavedBoardName->Text : "";
    if (name.empty())
        return;
    // The name field refuses a typed "%"; this check also covers text that reached the field in
    // another way, since the sign would split the record in the wrong place.
    if (name.find('%') != std::string::npos) {
        duo::Log::Error("A saved game's name cannot hold \"%\"; nothing was saved.");
        return;
    }
    auto* board = duo::FindInScene<Board>();
    if (!board || board->IsPromotionPending())
        return;
    // The same clamp as in SlotHintText, so the slot written is the one the hint described, even
    // if Slot was set out of range.
    int slot = std::clamp(Slot, 0, SlotCount - 1);
    PositionRecord record = board->CurrentPosition();
    record.Name = name;
    record.ColorTheme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    // A save that did not stick keeps the panel open with its name, so that
    // the player can try again; the slot keeps what it held.
    if (!Notice::StoredOrTold(duo::Preferences::WriteText(SavedGameKey(slot), record.SlotText()), "The game was not saved",
            SaveBoard.Get()))
        return;
    // Reached only once the save has been stored, so a failed save neither leaves the scene nor
    // loses the typed name.
    KeepGame();
    duo::OpenScene("Menu");
}

}
