// The end screens, restart, exit and the save panel of the game scene, and
// how the game ended: by checkmate or stalemate, or as the players ended it,
// by a resignation or a draw they agreed, or by the clock.
#pragma once

#include <string>

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/SceneObject.h"
#include "Platform/InputField.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/Label.h"

namespace duochess {

// How a game ended; None while it goes on.
enum class GameEnding { None = 0, Checkmate = 1, Stalemate = 2, Resignation = 3, Agreement = 4, TimeOut = 5 };
// The result a game's record carries.
enum class GameResult { None = 0, WhiteWins = 1, BlackWins = 2, Draw = 3 };

class GameManager : public duo::Component {
public:
    DUO_COMPONENT(GameManager)

    duo::Ref<duo::SceneObject> StaleMateScreen;
    duo::Ref<duo::SceneObject> EndScreen;
    duo::Ref<duo::SceneObject> SaveBoard;
    duo::Ref<duo::SceneObject> SavePanel;
    duo::Ref<duo::InputField> SavedBoardName;
    duo::Ref<duo::Label> T_Text;
    duo::Ref<duo::Label> T_WinnerText;
    int Slot = 0;
    // The end screens of a resignation and of a draw by agreement, and the
    // resignation screen's two lines: who resigned, and who wins.
    duo::Ref<duo::SceneObject> ResignScreen;
    duo::Ref<duo::SceneObject> DrawScreen;
    duo::Ref<duo::Label> T_ResignText;
    duo::Ref<duo::Label> T_ResignWinnerText;
    // The end screen of a time-out and its two lines: whose time ran out, and
    // who wins (or why it is a draw).
    duo::Ref<duo::SceneObject> TimeOutScreen;
    duo::Ref<duo::Label> T_TimeOutText;
    duo::Ref<duo::Label> T_TimeOutResultText;

    // Set in the scene; each may be left empty. The save panel says what
    // saving does to the chosen slot (empty, or replacing a save, with its
    // name) and, for a moment, why a typed character did not appear, in
    // place of the slot's line; its save button looks dimmed while there is
    // no name to save under.
    duo::Ref<duo::Label> T_SlotHint;
    duo::Ref<duo::Label> T_NameHint;
    float NameHintSeconds = 3;
    duo::Ref<duo::Image> SaveConfirmFace;
    duo::Ref<duo::Label> SaveConfirmLabel;
    duo::Color SaveReady {1, 1, 1, 1};
    duo::Color SaveWaiting {1, 1, 1, 0.4f};
    duo::Color SaveLabelReady {1, 1, 1, 1};
    duo::Color SaveLabelWaiting {1, 1, 1, 0.4f};

    void OnCreate() override;
    void OnFrame() override;

    void Plus();
    void Minus();
    void EndGameChk(const std::string& WinnerText);
    void EndGameStlm();
    void RestartGame();
    void Exit();
    void OpenSaveBoard();
    void CloseSaveBoard();
    void FullyCloseSavePanel();
    void SaveBoardInSlot();

    // `side` gives the game up; the other side wins. The screen shows at once.
    void Resign(PieceColor side);
    // The clock of `side` has run out: the other side wins, unless it has
    // only its king left, which cannot win, and the game is a draw. The
    // screen shows at once.
    void TimeOut(PieceColor side);
    // Both players have agreed to a draw. The screen shows at once.
    void AgreeDraw();
    // A new game from the initial position, whatever position this one was
    // opened on; White still sits at the bottom.
    void Rematch();

    // Once an end screen's routine has started the game is over: the board
    // and undo refuse every press.
    bool IsGameOver() const { return m_gameOver; }
    // How the game ended and its result; a finished game keeps them for as
    // long as the scene lives.
    GameEnding Ending() const { return m_ending; }
    GameResult Result() const { return m_result; }
    // The side that resigned, when the game ended so.
    PieceColor Resigned() const { return m_resigned; }
    // The side whose time ran out, when the game ended so.
    PieceColor TimedOut() const { return m_timedOut; }
    // The result as a game record writes it: "1-0", "0-1", "1/2-1/2", or "*"
    // while the game goes on.
    static std::string ResultText(GameResult result);

    // What saving into the chosen slot does, in the panel's words.
    std::string SlotHintText() const;

private:
    duo::Routine EndRoutine(duo::Ref<duo::SceneObject> panel);
    duo::Routine PutNameHintAway(int shown);
    void ShowAtOnce(duo::SceneObject* panel);
    void ShowSlot();
    void ShowNameHint(const std::string& text);
    void Finish(GameEnding ending, GameResult result);
    // Stores the game in progress before the scene is left.
    void KeepGame();

    bool m_gameOver = false;
    GameEnding m_ending = GameEnding::None;
    GameResult m_result = GameResult::None;
    PieceColor m_resigned = PieceColor::White;
    PieceColor m_timedOut = PieceColor::White;
    int m_panelOpenings = 0;
    int m_nameHints = 0;
    int m_saveReadyShown = -1;
};

}
