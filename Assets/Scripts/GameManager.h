// The end screens, restart, exit and the save panel of the game scene.
#pragma once

#include <string>

#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/SceneObject.h"
#include "Platform/InputField.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/Label.h"

namespace duochess {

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

    // Once an end screen's routine has started the game is over: the board
    // and undo refuse every press.
    bool IsGameOver() const { return m_gameOver; }

    // What saving into the chosen slot does, in the panel's words.
    std::string SlotHintText() const;

private:
    duo::Routine EndRoutine(duo::Ref<duo::SceneObject> panel);
    duo::Routine PutNameHintAway(int shown);
    void ShowSlot();
    void ShowNameHint(const std::string& text);
    // Stores the game in progress before the scene is left.
    void KeepGame();

    bool m_gameOver = false;
    int m_panelOpenings = 0;
    int m_nameHints = 0;
    int m_saveReadyShown = -1;
};

}
