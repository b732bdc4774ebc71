// The end screens, restart, exit and the save panel of the game scene.
#pragma once

#include <string>

#include "Platform/Component.h"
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

    void OnCreate() override;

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

private:
    duo::Routine EndRoutine(duo::Ref<duo::SceneObject> panel);
    void ShowSlot();

    bool m_gameOver = false;
    int m_panelOpenings = 0;
};

}
