#include "Assets/Scripts/MenuUI.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/PageSwipe.h"
#include "Assets/Scripts/PgnText.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "Platform/Button.h"
#include "Platform/Log.h"
#include "Platform/SceneObject.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {
duo::Color Mix(duo::Color a, duo::Color b, float t)
{
    if (t >= 1)
        return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The game in progress, if one is kept and can go on: a finished game is
// kept as it ended, and a game that has not moved yet is no game to continue.
// One that cannot be read is logged when `log` is set.
std::optional<KeptGame> GameToContinue(bool log)
{
    std::string text = duo::Preferences::ReadText(GameInProgressKey, "");
    if (text.empty())
        return std::nullopt;
    std::string why;
    auto game = KeptGame::Read(text, &why);
    if (!game) {
        if (log)
            duo::Log::Warning("The game in progress that was kept cannot be read (" + why + "); it is not offered.");
        return std::nullopt;
    }
    if (game->Moves.empty() || game->IsFinished())
        return std::nullopt;
    return game;
}
}

void MenuUI::OnCreate()
{
    if (auto* world = Owner().OwnerWorld())
        world->TargetFrameRate = 60;
    if (SettingsBkgr)
        SettingsBkgr->SetShown(false);
    ShowKeptGame();
}

void MenuUI::ShowKeptGame()
{
    auto game = GameToContinue(true);
    if (ContinueButton)
        ContinueButton->SetShown(game.has_value());
    if (HiddenWhileContinuing)
        HiddenWhileContinuing->SetShown(!game);
    if (game && ContinueDetail) {
        // A promotion waits for the side that has just moved.
        bool choosing = game->IsPromotionOpen();
        int turn = choosing ? game->Now.Turn - 1 : game->Now.Turn;
        const char* side = turn % 2 == 0 ? "White" : "Black";
        std::string where = "Move " + std::to_string(turn / 2 + 1);
        std::string who = std::string(side) + (choosing ? " to promote" : " to move");
        ContinueDetail->Text = where + " \u00B7 " + who;
        // The screen reader says the button's words, not its arrow.
        if (auto* button = ContinueButton ? ContinueButton->Get<duo::Button>() : nullptr)
            button->SpokenName = "Continue game, " + where + ", " + who;
    }
}

void MenuUI::Continue()
{
    auto game = GameToContinue(false);
    if (!game) {
        ShowKeptGame();
        return;
    }
    // The game opens on its start and plays its moves back; a restart then
    // starts it over from there, as it did before the game was left: a new
    // game from the new-game marker, one opened from a slot from its record.
    PositionRecord start = game->Start;
    start.Name.clear();
    std::string open = PgnText::IsInitialPosition(start) ? "" : start.OpenGameText();
    duo::Preferences::WriteText(LoadedLevelKey, open, duo::IfNotStored::KeepForThisRun);
    duo::OpenScene("Chess", ContinueSceneNote);
}

void MenuUI::OnFrame()
{
    ShowPage();
    ShowTheme();
    if (SettingsDim && SettingsImage) {
        float down = 1 - SettingsImage->LocalPosition.y / SettingsClosedPosition.y;
        SettingsDim->Color.a = DimAlpha * std::clamp(down, 0.0f, 1.0f);
    }
}

void MenuUI::Play()
{
    duo::Preferences::WriteText(LoadedLevelKey, "", duo::IfNotStored::KeepForThisRun);
    duo::OpenScene("Chess");
}

void MenuUI::OpenCloseEditSaves()
{
    duo::Vibrate();
    bool editing = IsEditing();
    if (SavesEditButtonText)
        SavesEditButtonText->Text = editing ? "Edit Saves" : "Stop Edit";
    if (SavedBoardsHolder) {
        std::vector<SavedBoard*> entries;
        SavedBoardsHolder->CollectInSubtree(entries);
        for (SavedBoard* entry : entries)
            if (entry->B_DeleteSave)
                entry->B_DeleteSave->Owner().SetShown(!editing && entry->IsFilled());
    }
    ++i;
}

void MenuUI::OpenSettings()
{
    ++m_settingsOpens;
    if (SettingsBkgr)
        SettingsBkgr->SetShown(true);
    if (SettingsImage)
        duo::TweenLocalMove(*SettingsImage, SettingsOpenPosition, 0.5f, duo::Ease::OutQuad);
}

void MenuUI::CloseSettings()
{
    if (SettingsImage)
        duo::TweenLocalMove(*SettingsImage, SettingsClosedPosition, 0.5f, duo::Ease::InQuad);
    StartRoutine(FinallyCloseSettingsBkgr(0.5f));
}

duo::Routine MenuUI::FinallyCloseSettingsBkgr(float time)
{
    int opens = m_settingsOpens;
    co_await duo::WaitRealSeconds(time);
    // Opened again while it was closing: the background stays.
    if (opens == m_settingsOpens && SettingsBkgr)
        SettingsBkgr->SetShown(false);
}

void MenuUI::SwipeP1() { SwipeTo(1); }
void MenuUI::SwipeP2() { SwipeTo(2); }

void MenuUI::SwipeTo(int page)
{
    duo::Vec3 rest {-(page - 1) * duo::ScreenWidth(), 0, 0};
    if (PageSwipe* swipe = Swipe()) {
        swipe->StopSnap();
        swipe->currentPage = page;
        swipe->panelLocation = rest;
    }
    if (PageHolder)
        duo::TweenLocalMove(*PageHolder, rest, 0.3f, duo::Ease::InQuad);
}

PageSwipe* MenuUI::Swipe() const
{
    if (PageHolder)
        if (auto* swipe = PageHolder->Get<PageSwipe>())
            return swipe;
    return duo::FindInScene<PageSwipe>();
}

void MenuUI::ShowPage()
{
    if (!PageHolder || PageButtons.empty())
        return;
    // Where the pages are, counted in pages from the first: 0.5 half-way.
    float last = static_cast<float>(PageButtons.size() - 1);
    float at = std::clamp(-PageHolder->LocalPosition.x / duo::ScreenWidth(), 0.0f, last);
    // The saved games' miniatures are made as their page comes into view.
    if (at > 0 && !m_slotsSeen && SavedBoardsHolder) {
        m_slotsSeen = true;
        for (int k = 0; k < SavedBoardsHolder->ChildCount(); ++k)
            if (auto* slot = SavedBoardsHolder->Child(k)->Get<SavedBoard>())
                slot->MakeSquares();
    }
    size_t below = static_cast<size_t>(std::floor(at));
    size_t above = std::min(below + 1, PageButtons.size() - 1);
    float part = at - static_cast<float>(below);
    if (PageIndicator && PageButtons[below] && PageButtons[above]) {
        duo::Vec3 a = PageButtons[below]->LocalPosition;
        duo::Vec3 b = PageButtons[above]->LocalPosition;
        PageIndicator->LocalPosition = a + (b - a) * part;
    }
    for (size_t k = 0; k < PageLabels.size(); ++k) {
        if (!PageLabels[k])
            continue;
        float nearness = std::clamp(1 - std::abs(at - static_cast<float>(k)), 0.0f, 1.0f);
        PageLabels[k]->Color = Mix(PageLabelIdle, PageLabelActive, nearness);
    }
}

void MenuUI::ShowTheme()
{
    if (!DecorativeBoard || ColorThemes.empty())
        return;
    int theme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    if (theme < 0 || static_cast<size_t>(theme) >= ColorThemes.size())
        theme = 0;
    if (theme == m_shownTheme)
        return;
    m_shownTheme = theme;
    const BoardColors& colors = ColorThemes[static_cast<size_t>(theme)];
    for (int k = 0; k < std::min(64, DecorativeBoard->ChildCount()); ++k)
        if (auto* image = DecorativeBoard->Child(k)->Get<duo::Image>())
            image->Color = colors.OfSquare(k);
}

}
