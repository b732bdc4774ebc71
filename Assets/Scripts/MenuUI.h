// The menu's buttons: a new game, the edit mode of the saved-games list, the
// settings panel, and the page buttons. Every operation but the creation
// handler is a press action bound in the scene.
#pragma once

#include <vector>

#include "Assets/Scripts/BoardColors.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Math.h"
#include "Platform/Routine.h"
#include "Platform/Label.h"

namespace duochess {

class PageSwipe;

class MenuUI : public duo::Component {
public:
    DUO_COMPONENT(MenuUI)

    static constexpr duo::Vec3 SettingsOpenPosition {0, 0, 0};
    static constexpr duo::Vec3 SettingsClosedPosition {0, 2000, 0};

    duo::Ref<duo::SceneObject> PageHolder;
    duo::Ref<duo::SceneObject> SettingsBkgr;
    duo::Ref<duo::SceneObject> SettingsImage;
    duo::Ref<duo::SceneObject> SavedBoardsHolder;
    duo::Ref<duo::Label> SavesEditButtonText;

    // Set in the scene; each may be left empty. The indicator slides along
    // the page buttons as the pages move, and the label of the page shown
    // takes the active colour.
    duo::Ref<duo::SceneObject> PageIndicator;
    std::vector<duo::Ref<duo::SceneObject>> PageButtons;
    std::vector<duo::Ref<duo::Label>> PageLabels;
    duo::Color PageLabelActive {1, 1, 1, 1};
    duo::Color PageLabelIdle {1, 1, 1, 0.6f};
    // The settings background fades in as the panel comes down.
    duo::Ref<duo::Image> SettingsDim;
    float DimAlpha = 0.6f;
    // The decorative board takes the chosen colour theme as soon as it is chosen.
    duo::Ref<duo::SceneObject> DecorativeBoard;
    std::vector<BoardColors> ColorThemes;
    // Set in the scene; each may be left empty. The continue button shows
    // while a game is in progress, with where it stands on its detail line,
    // and what it replaces on the page hides meanwhile.
    duo::Ref<duo::SceneObject> ContinueButton;
    duo::Ref<duo::Label> ContinueDetail;
    duo::Ref<duo::SceneObject> HiddenWhileContinuing;

    void OnCreate() override;
    void OnFrame() override;

    void Play();
    // Opens the game in progress where it was left, its history and all.
    void Continue();
    bool OffersContinue() const { return ContinueButton && ContinueButton->IsShownLocally(); }
    void OpenCloseEditSaves();
    void OpenSettings();
    void CloseSettings();
    void SwipeP1();
    void SwipeP2();

    bool IsEditing() const { return i % 2 == 1; }

private:
    duo::Routine FinallyCloseSettingsBkgr(float time);
    void SwipeTo(int page);
    PageSwipe* Swipe() const;
    void ShowPage();
    void ShowTheme();
    void ShowKeptGame();

    int i = 0;
    int m_settingsOpens = 0;
    int m_shownTheme = -1;
    bool m_slotsSeen = false;
};

}
