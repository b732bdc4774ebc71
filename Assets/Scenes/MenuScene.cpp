// The "Menu" scene: two pages on a sliding holder (the title with the
// decorative board and the play and settings buttons; the ten save slots with
// the edit button), the page tabs, and the settings panel that comes down
// from above over a dimmed background.
#include "Assets/Scenes/MenuScene.h"

#include <memory>
#include <string>

#include "Assets/Scenes/KeyFocusLook.h"
#include "Assets/Scenes/Style.h"
#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/BoardSquares.h"
#include "Assets/Scripts/ButtonPressAnimation.h"
#include "Assets/Scripts/ClockChoice.h"
#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/FUN.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PageSwipe.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "Assets/Scripts/SavedBoardsManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/SoundToggle.h"
#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/Outline.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Label.h"
#include "Platform/World.h"

namespace duochess {

namespace {

using duo::Color;
using duo::SceneObject;

constexpr float PageWidth = duo::World::CanvasWidth;
constexpr float PageHeight = duo::World::CanvasHeight;
constexpr Color Clear {0, 0, 0, 0};

SceneObject& Box(SceneObject& parent, std::string name, float x, float y, float width, float height)
{
    SceneObject& object = parent.AddChild(std::move(name));
    object.LocalPosition = {x, y, 0};
    object.SetSize(width, height);
    return object;
}

// A picture that presses pass through, unless it is to catch them.
duo::Image& Paint(SceneObject& object, Color color, duo::PictureRef picture = nullptr, bool catches_presses = false)
{
    auto& image = object.Add<duo::Image>();
    image.Color = color;
    image.Picture = std::move(picture);
    image.ReceivesPresses = catches_presses;
    return image;
}

duo::Image& Rounded(SceneObject& object, Color color, float radius, bool catches_presses = false)
{
    return Paint(object, color, style::RoundedRect(object.Width, object.Height, radius), catches_presses);
}

duo::Label& AddLabel(SceneObject& parent, std::string name, std::string text, float x, float y, float width, float height,
                 float size, Color color, bool bold = false, duo::TextAlign align = duo::TextAlign::Center)
{
    auto& label = Box(parent, std::move(name), x, y, width, height).Add<duo::Label>();
    label.Text = std::move(text);
    label.FontSize = size;
    label.Color = color;
    label.Bold = bold;
    label.Align = align;
    return label;
}

// A rounded button that springs when pressed, with its label as child "Label".
SceneObject& PillButton(SceneObject& parent, std::string name, float x, float y, float width, float height, Color fill,
                       std::string text, Color text_color, float font_size)
{
    SceneObject& button = Box(parent, std::move(name), x, y, width, height);
    Rounded(button, fill, height / 2, true);
    button.Add<duo::Button>();
    button.Add<ButtonPressAnimation>();
    AddLabel(button, "Label", std::move(text), 0, 0, width - 24, height, font_size, text_color, true);
    return button;
}

// The piece pictures at a chosen native size (the decorative board divides
// the native size by 3 and the slot previews by 5.5).
std::vector<duo::PictureRef> PiecesAtNativeSize(float size)
{
    std::vector<duo::PictureRef> out;
    for (const auto& picture : style::PiecePictures()) {
        duo::Picture copy = *picture;
        copy.NativeWidth = size;
        copy.NativeHeight = size;
        out.push_back(std::make_shared<const duo::Picture>(copy));
    }
    return out;
}

// An empty "Image" child on each square, for a piece.
void AddPieceHolders(SceneObject& board)
{
    for (int k = 0; k < board.ChildCount(); ++k) {
        SceneObject& cell = *board.Child(k);
        Paint(Box(cell, "Image", 0, 0, cell.Width, cell.Height), Clear);
    }
}

int StoredTheme()
{
    int theme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    return theme >= 0 && static_cast<size_t>(theme) < Themes().size() ? theme : 0;
}

// The continue button of a game in progress, where the tagline stands (which
// hides meanwhile), with where the game stands on its second line.
void BuildContinueButton(SceneObject& page, MenuUI& menu)
{
    constexpr float Width = 640;
    constexpr float Height = 104;
    SceneObject& button = Box(page, "ContinueButton", 0, 620, Width, Height);
    Rounded(button, style::SurfaceRaised, Height / 2, true);
    button.Add<duo::Button>().Bind(&menu, &MenuUI::Continue);
    button.Add<ButtonPressAnimation>();
    Paint(Box(button, "Mark", -Width / 2 + 58, 0, 72, 72), style::Accent, style::Circle(72));
    AddLabel(button, "Arrow", "\u25B6", -Width / 2 + 61, 0, 72, 72, 32, style::AccentText, true);
    AddLabel(button, "Label", "Continue game", 46, 17, Width - 170, 50, 40, style::TextPrimary, true, duo::TextAlign::Left);
    duo::Label& detail = AddLabel(button, "Detail", "", 46, -24, Width - 170, 34, 27, style::TextMuted, false,
        duo::TextAlign::Left);
    button.SetShown(false);
    menu.ContinueButton = &button;
    menu.ContinueDetail = &detail;
    menu.HiddenWhileContinuing = page.FindChild("Tagline");
}

// Page 1: the title, the decorative board, and the play and settings buttons.
void BuildHomePage(SceneObject& page, MenuUI& menu)
{
    AddLabel(page, "Title", "Duo Chess", 0, 790, 1000, 170, 136, style::TextPrimary, true);
    Rounded(Box(page, "TitleRule", 0, 694, 120, 10), style::Accent, 5);
    AddLabel(page, "Tagline", "Chess for two, face to face", 0, 628, 1000, 70, 44, style::TextMuted);
    // First of the page's buttons, as it is the first on the page, so that
    // Tab reaches it first.
    BuildContinueButton(page, menu);

    // The board's shadow falls on the page's plain background only, so it is
    // drawn as that background darkened, opaque: the same pixels as a
    // translucent black, without blending a square the size of the board.
    constexpr float ShadowDepth = 0.35f;
    constexpr duo::Color ShadowColor {style::Background.r * (1 - ShadowDepth), style::Background.g * (1 - ShadowDepth),
                                      style::Background.b * (1 - ShadowDepth), 1};
    Rounded(Box(page, "BoardShadow", 0, 104, 884, 884), ShadowColor, 40);
    Rounded(Box(page, "BoardFrame", 0, 116, 872, 872), style::SurfaceRaised, 36);
    SceneObject& board = Box(page, "DecorativeBoard", 0, 116, 800, 800);
    AddBoardSquares(board, Themes()[static_cast<size_t>(StoredTheme())].Colors);
    AddPieceHolders(board);
    auto& fun = board.Add<FUN>();
    auto pieces = PiecesAtNativeSize(252);
    // More pawns than anything else, as on a real board.
    for (int color = 0; color < 2; ++color) {
        for (int pawn = 0; pawn < 3; ++pawn)
            fun.S_Pieces.push_back(pieces[static_cast<size_t>(color * 6)]);
        for (int kind = 1; kind < 5; ++kind)
            fun.S_Pieces.push_back(pieces[static_cast<size_t>(color * 6 + kind)]);
    }
    fun.KingW = pieces[5];
    fun.KingB = pieces[11];
    menu.DecorativeBoard = &board;

    SceneObject& play = PillButton(page, "PlayButton", 0, -452, 760, 176, style::Accent, "Play", style::AccentText, 76);
    play.Get<duo::Button>()->Bind(&menu, &MenuUI::Play);
    SceneObject& settings
        = PillButton(page, "SettingsButton", 0, -640, 760, 128, style::SurfaceRaised, "Settings", style::TextPrimary, 52);
    settings.Get<duo::Button>()->Bind(&menu, &MenuUI::OpenSettings);
}

// The undo control a delete leaves on its entry for a few seconds, over the
// emptied miniature, with a bar that runs out with it.
void AddUndoDelete(SceneObject& entry, SavedBoard& slot, float x, float y, float width, float height)
{
    SceneObject& undo = Box(entry, "UndoDeleteButton", x, y, width, height);
    Rounded(undo, style::Accent, height / 2, true);
    undo.Add<duo::Button>().SpokenName = "Undo delete";
    undo.Add<ButtonPressAnimation>();
    AddLabel(undo, "Label", "\u21B6 Undo", 0, 4, width, height, 34, style::AccentText, true);
    SceneObject& timer = Box(undo, "Timer", 0, -height / 2 + 12, width - 56, 6);
    Rounded(timer, {style::AccentText.r, style::AccentText.g, style::AccentText.b, 0.45f}, 3);
    undo.SetShown(false);
    slot.G_UndoTimer = &timer;
    slot.UndoDeleteSeconds = 5;
}

// One slot entry: the miniature board, its number and name, play, and the
// delete button of the edit mode on its corner.
void BuildSlot(SceneObject& holder, int index, float x, float y)
{
    constexpr float Width = 500;
    constexpr float Height = 244;
    SceneObject& entry = Box(holder, "Slot" + std::to_string(index), x, y, Width, Height);
    Rounded(entry, style::Surface, 32);
    auto& slot = entry.Add<SavedBoard>();
    slot.S_Pieces = style::PiecePictures();
    slot.ColorThemes = ThemeColors();
    // The whole name is shown, in two lines at most, smaller where it must
    // be; only a name far longer than the save panel takes is cut.
    slot.NameMaxChars = 48;

    Rounded(Box(entry, "BoardFrame", -132, 0, 212, 212), {0, 0, 0, 0.35f}, 12);
    // Squares and piece holders come when they are needed (SavedBoard).
    Box(entry, "Board", -132, 0, 200, 200);

    // An empty slot shows its board faintly.
    SceneObject& empty = Box(entry, "EmptyVeil", -132, 0, 200, 200);
    Paint(empty, {style::Surface.r, style::Surface.g, style::Surface.b, 0.8f});
    slot.G_Empty = &empty;

    SceneObject& damaged = Box(entry, "Damaged", -132, 0, 200, 200);
    Paint(damaged, {0.05f, 0.05f, 0.07f, 0.78f});
    Paint(Box(damaged, "Badge", 0, 0, 84, 84), style::Danger, style::Circle(84));
    AddLabel(damaged, "Mark", "!", 0, 0, 84, 84, 56, style::TextPrimary, true);
    slot.G_Damaged = &damaged;

    constexpr float TextX = 118;
    constexpr float TextWidth = 236;
    AddLabel(entry, "Caption", "SLOT " + std::to_string(index + 1), TextX, 90, TextWidth, 34, 24, style::TextMuted, true,
          duo::TextAlign::Left);
    duo::Label& name = AddLabel(entry, "Name", "Empty", TextX, 38, TextWidth, 76, 30, style::TextPrimary, true,
                                duo::TextAlign::Left);
    name.MaxLines = 2;
    name.MinFontSize = 18;

    SceneObject& play = Box(entry, "Play", TextX, -66, TextWidth, 80);
    Rounded(play, style::SurfaceRaised, 40, true);
    play.Add<duo::Button>();
    play.Add<ButtonPressAnimation>();
    AddLabel(play, "Idle", "Play", 0, 0, TextWidth, 80, 36, {1, 1, 1, 0.28f}, true);
    SceneObject& ready = Box(play, "Ready", 0, 0, TextWidth, 80);
    Rounded(ready, style::Accent, 40);
    AddLabel(ready, "Label", "\u25B6  Play", 0, 0, TextWidth, 80, 36, style::AccentText, true);
    ready.SetShown(false);
    slot.G_PlayReady = &ready;

    SceneObject& remove = Box(entry, "Delete", Width / 2 - 16, Height / 2 - 16, 76, 76);
    Paint(remove, style::Danger, style::Circle(76), true);
    remove.Add<duo::Button>();
    remove.Add<ButtonPressAnimation>();
    AddLabel(remove, "Label", "\u2715", 0, 2, 76, 76, 38, style::TextPrimary, true);

    AddUndoDelete(entry, slot, -132, 0, 184, 80);
}

// Page 2: the ten slots in two columns of five and the edit button.
void BuildSavesPage(SceneObject& page, MenuUI& menu)
{
    AddLabel(page, "Heading", "Saved games", 0, 808, 1000, 120, 84, style::TextPrimary, true);
    SceneObject& holder = Box(page, "SavedBoards", 0, 80, 1040, 1300);
    holder.Add<SavedBoardsManager>();
    for (int index = 0; index < SlotCount; ++index)
        BuildSlot(holder, index, index % 2 == 0 ? -262.0f : 262.0f, 520 - 260.0f * static_cast<float>(index / 2));
    menu.SavedBoardsHolder = &holder;

    SceneObject& edit
        = PillButton(page, "EditSavesButton", 0, -664, 480, 112, style::SurfaceRaised, "Edit Saves", style::TextPrimary, 46);
    edit.Get<duo::Button>()->Bind(&menu, &MenuUI::OpenCloseEditSaves);
    menu.SavesEditButtonText = edit.FindChild("Label")->Get<duo::Label>();
}

// The tabs under the pages: they say which page is up and lead to either.
void BuildPageTabs(SceneObject& canvas, MenuUI& menu)
{
    SceneObject& tabs = Box(canvas, "PageTabs", 0, -852, 580, 116);
    Rounded(tabs, style::Surface, 58);
    SceneObject& indicator = Box(tabs, "PageIndicator", -141, 0, 282, 96);
    Rounded(indicator, style::Accent, 48);
    menu.PageIndicator = &indicator;
    const char* names[2] = {"Page1Button", "Page2Button"};
    const char* texts[2] = {"Home", "Saved games"};
    void (MenuUI::*actions[2])() = {&MenuUI::SwipeP1, &MenuUI::SwipeP2};
    for (int k = 0; k < 2; ++k) {
        SceneObject& button = Box(tabs, names[k], k == 0 ? -141.0f : 141.0f, 0, 282, 96);
        Paint(button, Clear, nullptr, true);
        button.Add<duo::Button>().Bind(&menu, actions[k]);
        button.Add<ButtonPressAnimation>();
        auto& label = AddLabel(button, "Label", texts[k], 0, 0, 270, 96, 32, style::TextMuted, true);
        menu.PageButtons.push_back(&button);
        menu.PageLabels.push_back(&label);
    }
    menu.PageLabelActive = style::AccentText;
    menu.PageLabelIdle = style::TextMuted;
}

// One theme choice: a swatch of its two square colours and its name.
void BuildThemeChoice(SceneObject& list, int index, const Theme& theme, float x, float y)
{
    constexpr float Width = 404;
    constexpr float Height = 168;
    SceneObject& choice = Box(list, "Theme" + std::to_string(index), x, y, Width, Height);
    duo::Image& face = Rounded(choice, style::SurfaceRaised, 28, true);
    choice.Add<duo::Outline>();
    choice.Add<duo::Button>();
    choice.Add<ButtonPressAnimation>();
    auto& settings = choice.Add<Settings>();
    settings.Face = &face;
    settings.IdleFace = style::SurfaceRaised;
    settings.SelectedFace = style::SelectedChoice;

    constexpr float Cell = 52;
    SceneObject& swatch = Box(choice, "Swatch", -Width / 2 + 28 + Cell, 0, 2 * Cell, 2 * Cell);
    for (int k = 0; k < 4; ++k) {
        int row = k / 2;
        int column = k % 2;
        Paint(Box(swatch, "Square" + std::to_string(k), (column - 0.5f) * Cell, (row - 0.5f) * Cell, Cell, Cell),
              theme.Colors.OfSquare(row * 8 + column));
    }
    AddLabel(choice, "Label", theme.Name, 62, 0, 230, 80, 42, style::TextPrimary, true, duo::TextAlign::Left);
}

// The settings of play, under the themes from `top` down: the clock's time
// controls in a row, and the switch for sounds and vibration.
void BuildPlaySettings(SceneObject& panel, float top)
{
    AddLabel(panel, "ClockCaption", "Clock (minutes + seconds a move)", 0, top, 880, 60, 38, style::TextMuted);
    constexpr float ChoiceWidth = 136;
    constexpr float ChoiceHeight = 112;
    constexpr float Gap = 12.8f;
    const float row_y = top - 95;
    for (size_t k = 0; k < TimeControls.size(); ++k) {
        float x = -440 + ChoiceWidth / 2 + static_cast<float>(k) * (ChoiceWidth + Gap);
        SceneObject& button = Box(panel, "Clock" + std::to_string(k), x, row_y, ChoiceWidth, ChoiceHeight);
        duo::Image& face = Rounded(button, style::SurfaceRaised, 28, true);
        button.Add<duo::Button>().SpokenName
            = k == 0 ? "No clock" : std::string("Clock ") + TimeControls[k].Name;
        button.Add<ButtonPressAnimation>();
        duo::Label& text
            = AddLabel(button, "Label", TimeControls[k].Name, 0, 0, ChoiceWidth - 12, ChoiceHeight, 40, style::TextPrimary, true);
        text.MaxLines = 1;
        text.MinFontSize = 28;
        auto& choice = button.Add<ClockChoice>();
        choice.Choice = static_cast<int>(k);
        choice.Face = &face;
        choice.Text = &text;
        choice.SelectedFace = style::Accent;
        choice.IdleFace = style::SurfaceRaised;
        choice.SelectedText = style::AccentText;
        choice.IdleText = style::TextPrimary;
    }

    constexpr float RowWidth = 880;
    constexpr float RowHeight = 130;
    SceneObject& row = Box(panel, "SoundToggle", 0, row_y - 160, RowWidth, RowHeight);
    Rounded(row, style::SurfaceRaised, 32, true);
    row.Add<duo::Button>();
    row.Add<ButtonPressAnimation>();
    AddLabel(row, "Label", "Sound and vibration", -130, 0, 560, RowHeight, 42, style::TextPrimary, true,
             duo::TextAlign::Left);
    constexpr float TrackWidth = 150;
    constexpr float TrackHeight = 76;
    constexpr float KnobSize = 60;
    constexpr float TrackX = RowWidth / 2 - 36 - TrackWidth / 2;
    auto& toggle = row.Add<SoundToggle>();
    toggle.T_State = &AddLabel(row, "State", "On", TrackX - TrackWidth / 2 - 70, 0, 110, RowHeight, 38, style::TextMuted,
                               true, duo::TextAlign::Right);
    SceneObject& track = Box(row, "Track", TrackX, 0, TrackWidth, TrackHeight);
    toggle.Track = &Rounded(track, style::Accent, TrackHeight / 2);
    SceneObject& knob = Box(track, "Knob", 0, 0, KnobSize, KnobSize);
    Paint(knob, style::TextPrimary, style::Circle(KnobSize));
    toggle.Knob = &knob;
    toggle.OnTrack = style::Accent;
    toggle.OffTrack = style::Background;
    toggle.KnobOn = {TrackWidth / 2 - TrackHeight / 2, 0, 0};
    toggle.KnobOff = {-TrackWidth / 2 + TrackHeight / 2, 0, 0};
}

// The settings panel, above the screen until it is opened.
void BuildSettings(SceneObject& canvas, MenuUI& menu)
{
    SceneObject& background = Box(canvas, "SettingsBkgr", 0, 0, PageWidth, PageHeight);
    SceneObject& dim = Box(background, "Dim", 0, 0, PageWidth, PageHeight);
    menu.SettingsDim = &Paint(dim, style::Dim, nullptr, true);
    menu.DimAlpha = style::Dim.a;
    dim.Add<duo::Button>().Bind(&menu, &MenuUI::CloseSettings);

    // The clock and sound settings below the themes make the card taller
    // by twice this, and move the themes up by it.
    constexpr float Extra = 190;
    SceneObject& panel = Box(background, "SettingsImage", 0, 0, 968, 1260 + 2 * Extra);
    panel.LocalPosition = MenuUI::SettingsClosedPosition;
    Rounded(Box(panel, "Shadow", 0, -14, 968, 1260 + 2 * Extra), {0, 0, 0, 0.45f}, 52);
    // The card catches presses, so that only a press beside it closes the panel.
    Rounded(Box(panel, "Card", 0, 0, 968, 1260 + 2 * Extra), style::Surface, 52, true);
    AddLabel(panel, "Title", "Settings", 0, 548 + Extra, 880, 110, 76, style::TextPrimary, true);
    AddLabel(panel, "Caption", "Board colours", 0, 468 + Extra, 880, 60, 38, style::TextMuted);

    // Child 0 of the list holds no choice; the marker comes last so that it
    // is drawn over the choices.
    SceneObject& list = Box(panel, "Themes", 0, -20 + Extra, 880, 860);
    list.AddChild("NoChoice");
    const auto& themes = Themes();
    for (size_t k = 0; k < themes.size(); ++k) {
        int index = static_cast<int>(k);
        float x = index % 2 == 0 ? -216.0f : 216.0f;
        float y = 312 - 208.0f * static_cast<float>(index / 2);
        BuildThemeChoice(list, index, themes[k], x, y);
    }
    SceneObject& marker = Box(list, "Selected", -216, 312, 404, 168);
    Paint(Box(marker, "Badge", 404 / 2 - 34, 168 / 2 - 30, 60, 60), style::Accent, style::Circle(60));
    AddLabel(marker, "Check", "\u2713", 404 / 2 - 34, 168 / 2 - 28, 60, 60, 38, style::AccentText, true);

    BuildPlaySettings(panel, -290);

    SceneObject& close = PillButton(panel, "SettingsCloseButton", 0, -540 - Extra, 480, 112, style::Accent, "Done",
                                   style::AccentText, 50);
    close.Get<duo::Button>()->Bind(&menu, &MenuUI::CloseSettings);

    menu.SettingsBkgr = &background;
    menu.SettingsImage = &panel;
}

// The notice over everything at the top of the screen, where it covers only
// the page's title (and the blank top edge of the first slots).
void BuildNotice(SceneObject& canvas)
{
    constexpr float Width = 980;
    constexpr float Height = 196;
    constexpr float Y = 800;
    SceneObject& holder = Box(canvas, "NoticeHolder", 0, 0, 0, 0);
    auto& notice = holder.Add<Notice>();
    SceneObject& card = Box(holder, "Notice", 0, Y, Width, Height);
    Rounded(card, style::SurfaceRaised, 36, true);
    card.Add<duo::Button>();
    SceneObject& badge = Box(card, "Badge", -Width / 2 + 70, 0, 84, 84);
    Paint(badge, style::Danger, style::Circle(84));
    AddLabel(badge, "Mark", "!", 0, 0, 84, 84, 56, style::TextPrimary, true);
    duo::Label& text = AddLabel(card, "NoticeText", "", 60, 0, Width - 190, Height - 20, 34, style::TextPrimary, false,
                                duo::TextAlign::Left);
    card.SetShown(false);
    notice.Card = &card;
    notice.T_Text = &text;
    notice.NearPlace = {0, Y, 0};
    notice.FarPlace = {0, Y, 0};
    notice.ShowSeconds = 8;
}

void BuildMenu(duo::World& world)
{
    SceneObject& canvas = world.CreateRoot("Canvas");
    canvas.SetSize(PageWidth, PageHeight);
    Paint(canvas, style::Background, nullptr, true);

    auto& menu = canvas.Add<MenuUI>();
    menu.ColorThemes = ThemeColors();

    SceneObject& holder = Box(canvas, "PageHolder", 0, 0, PageWidth, PageHeight);
    holder.Add<PageSwipe>();
    menu.PageHolder = &holder;
    // Each page catches presses over its whole area, so a drag anywhere on
    // it moves the pages.
    SceneObject& home = Box(holder, "Page1", 0, 0, PageWidth, PageHeight);
    Paint(home, Clear, nullptr, true);
    BuildHomePage(home, menu);
    SceneObject& saves = Box(holder, "Page2", PageWidth, 0, PageWidth, PageHeight);
    Paint(saves, Clear, nullptr, true);
    BuildSavesPage(saves, menu);

    BuildPageTabs(canvas, menu);
    BuildSettings(canvas, menu);
    AddKeyFocusRing(canvas);
    BuildNotice(canvas);
}

}

void RegisterMenuScene(duo::World& world)
{
    world.RegisterScene("Menu", BuildMenu);
    AddGameSounds(world.Services());
}

}
