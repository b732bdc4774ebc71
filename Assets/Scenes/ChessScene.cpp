// The game scene, built in code: the board with its squares and the initial
// position, the markers, the piece templates, the two players' bands, the
// promotion panel, the end screens and the save panel. Every layout number
// of the game screen lives here.
//
// The canvas is 1080 x 1920 with its origin at the centre and y up. White sits
// at the bottom edge, Black at the top; everything Black reads is turned by
// 180 degrees to face Black.

#include "Assets/Scenes/ChessScene.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Assets/Scenes/KeyFocusLook.h"
#include "Assets/Scenes/Style.h"
#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/Announcer.h"
#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/CapturedPieces.h"
#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/DestinationMarker.h"
#include "Assets/Scripts/DrawOffer.h"
#include "Assets/Scripts/GameKeeper.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/KeyboardCursor.h"
#include "Assets/Scripts/MaterialLead.h"
#include "Assets/Scripts/MoveListPanel.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Bishop.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Knight.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/Pieces/Queen.h"
#include "Assets/Scripts/Pieces/Rook.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/ResignControl.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Assets/Scripts/SoundCues.h"
#include "Assets/Scripts/Square.h"
#include "Assets/Scripts/TextMirror.h"
#include "Assets/Scripts/TrayLayout.h"
#include "Assets/Scripts/TurnIndicator.h"
#include "Assets/Scripts/UndoButtonLook.h"
#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Label.h"
#include "Platform/World.h"

namespace duochess {

namespace {

using duo::Color;
using duo::SceneObject;

// Layout ---------------------------------------------------------------------------------------------

constexpr float SquareSize = 135;
constexpr float BoardSize = 8 * SquareSize;
constexpr float PieceSize = 124;
constexpr float BandCentre = 750;      // distance of each band's centre from the canvas centre
constexpr float BandHeight = 420;
constexpr float TrayY = 140;           // in band space, y towards the board
constexpr float TrayWidth = 1016;
constexpr float TrayHeight = 84;
constexpr float TrayIconsWidth = 880;
constexpr float TrayIconSpacing = 56;
constexpr float TrayIconNativeSize = 175; // shown at 1 / 2.5 of it, 70 units
constexpr float TurnPillY = 52;
constexpr float ButtonRowY = -88;
constexpr float ButtonWidth = 236;
constexpr float ButtonHeight = 124;
constexpr float ButtonRadius = 30;

constexpr Color Clear {1, 1, 1, 0};
constexpr float DotSize = 40;
constexpr float RingSize = 132;
constexpr Color TrayTint {0.42f, 0.44f, 0.48f, 1};
constexpr Color PanelCard {0.196f, 0.216f, 0.259f, 0.98f};
constexpr Color PromotionChoice {0.93f, 0.91f, 0.86f, 1};
constexpr Color ButtonOnCard {0.27f, 0.29f, 0.345f, 1};

duo::Vec3 SquarePosition(int i)
{
    return {static_cast<float>(i % 8) * SquareSize - 472.5f, static_cast<float>(i / 8) * SquareSize - 472.5f, 0};
}

SceneObject& Node(SceneObject& parent, std::string name, duo::Vec3 position, float width, float height)
{
    SceneObject& object = parent.AddChild(std::move(name));
    object.LocalPosition = position;
    object.SetSize(width, height);
    return object;
}

duo::Image& Paint(SceneObject& object, Color color, duo::PictureRef picture = nullptr, bool press_target = false)
{
    auto& image = object.Add<duo::Image>();
    image.Color = color;
    image.Picture = std::move(picture);
    image.ReceivesPresses = press_target;
    return image;
}

duo::Label& AddLabel(SceneObject& parent, std::string name, std::string text, duo::Vec3 position, float width,
    float height, float size, Color color, bool bold = false)
{
    SceneObject& object = Node(parent, std::move(name), position, width, height);
    auto& label = object.Add<duo::Label>();
    label.Text = std::move(text);
    label.FontSize = size;
    label.Color = color;
    label.Bold = bold;
    return label;
}

// A rounded button with a label; `action` is bound in the scene.
enum class Look { Primary, Secondary, OnCard };

template<class T>
SceneObject& MakeButton(SceneObject& parent, std::string name, std::string text, duo::Vec3 position, float width,
    float height, Look look, T* target, void (T::*action)())
{
    bool primary = look == Look::Primary;
    SceneObject& object = Node(parent, std::move(name), position, width, height);
    Paint(object, primary ? duochess::style::Accent : look == Look::OnCard ? ButtonOnCard : duochess::style::SurfaceRaised,
        duochess::style::RoundedRect(width, height, ButtonRadius), true);
    auto& button = object.Add<duo::Button>();
    if (target)
        button.Bind(target, action);
    AddLabel(object, "Label", std::move(text), {0, 0, 0}, width, height, 42,
        primary ? duochess::style::AccentText : duochess::style::TextPrimary, true);
    return object;
}

int ThemeForLabels()
{
    int theme = duo::Preferences::ReadInt(SelectedColorKey, 0);
    return theme >= 0 && theme < static_cast<int>(Themes().size()) ? theme : 0;
}

// Piece templates ------------------------------------------------------------------------------------

template<class Kind> Piece& AddKind(SceneObject& object) { return object.Add<Kind>(); }

Piece& MakePieceTemplate(duo::World& world, PieceColor color, PieceType type)
{
    static const char* Names[6] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
    int kind = static_cast<int>(type) - 1;
    SceneObject& object = world.CreateTemplate(std::string(ColorName(color)) + Names[kind]);
    object.SetSize(SquareSize, SquareSize);
    // The piece's own image takes the presses; its picture is the "Sprite" child.
    Paint(object, Clear, nullptr, true);
    // The arrow keys reach pieces through their squares; Tab walks buttons.
    object.Add<duo::Button>().InTabWalk = false;
    Piece* piece = nullptr;
    switch (type) {
    case PieceType::Pawn:
        piece = &AddKind<Pawn>(object);
        break;
    case PieceType::Knight:
        piece = &AddKind<Knight>(object);
        break;
    case PieceType::Bishop:
        piece = &AddKind<Bishop>(object);
        break;
    case PieceType::Rook:
        piece = &AddKind<Rook>(object);
        break;
    case PieceType::Queen:
        piece = &AddKind<Queen>(object);
        break;
    default:
        piece = &AddKind<King>(object);
        break;
    }
    const auto& pictures = style::PiecePictures();
    piece->W = pictures[static_cast<size_t>(kind)];
    piece->B = pictures[static_cast<size_t>(6 + kind)];
    piece->Color = color;
    piece->Type = type;
    if (color == PieceColor::Black)
        object.RotationZ = 180;
    SceneObject& picture = Node(object, "Sprite", {0, 0, 0}, PieceSize, PieceSize);
    Paint(picture, {1, 1, 1, 1}, color == PieceColor::White ? piece->W : piece->B);
    return *piece;
}

// The trays' icons: the piece pictures at a native size that makes them large
// enough to count at a glance; Black's are edged in light so that their dark
// bodies show on the dark band.
std::vector<duo::PictureRef> TrayPictures()
{
    std::vector<duo::PictureRef> out;
    for (const duo::PictureRef& picture : style::PiecePictures()) {
        duo::Picture icon = *picture;
        icon.NativeWidth = icon.NativeHeight = TrayIconNativeSize;
        out.push_back(std::make_shared<const duo::Picture>(icon));
    }
    return out;
}

// Scene parts ----------------------------------------------------------------------------------------

// Markers are figures in their own units, one unit a canvas unit: the fill
// (Body) with lines in the dark (Edge) and the light (Detail) marker inks.
duo::PictureRef MarkerPicture(std::string name, float size, std::span<const float> data, Color fill)
{
    duo::Picture picture;
    picture.Name = std::move(name);
    picture.Shape = duo::PictureShape::Figure;
    picture.NativeWidth = picture.NativeHeight = size;
    picture.Drawing = std::make_shared<const duo::Figure>(duo::FigureFromData(size, size, data));
    picture.BodyColor = fill;
    picture.EdgeColor = style::MarkerDark;
    picture.DetailColor = style::MarkerLight;
    return std::make_shared<const duo::Picture>(picture);
}

namespace markers {
using namespace duo::FigureData;
constexpr float Body = 0, Dark = 1, Light = 2;

// The selected piece's square: filled with the accent and framed.
constexpr float Selection[] = {
    Fill, Body, Box, 0, 0, 135, 135, 0,
    Stroke, Dark, 5, Box, 2.5f, 2.5f, 132.5f, 132.5f, 0,
    Stroke, Light, 3, Box, 6.5f, 6.5f, 128.5f, 128.5f, 0,
};

// The last move's two squares: a pale tint and a bracket in each corner.
constexpr float LastMove[] = {
    Fill, Body, Box, 0, 0, 135, 135, 0,
    Stroke, Dark, 5,
    From, 29.5f, 3.5f, Line, 3.5f, 3.5f, Line, 3.5f, 29.5f, Open,
    From, 105.5f, 3.5f, Line, 131.5f, 3.5f, Line, 131.5f, 29.5f, Open,
    From, 29.5f, 131.5f, Line, 3.5f, 131.5f, Line, 3.5f, 105.5f, Open,
    From, 105.5f, 131.5f, Line, 131.5f, 131.5f, Line, 131.5f, 105.5f, Open,
    Stroke, Light, 3,
    From, 33.5f, 7.5f, Line, 7.5f, 7.5f, Line, 7.5f, 33.5f, Open,
    From, 101.5f, 7.5f, Line, 127.5f, 7.5f, Line, 127.5f, 33.5f, Open,
    From, 33.5f, 127.5f, Line, 7.5f, 127.5f, Line, 7.5f, 101.5f, Open,
    From, 101.5f, 127.5f, Line, 127.5f, 127.5f, Line, 127.5f, 101.5f, Open,
};

// Under a king in check: a red glow inside a red ring with a light rim.
constexpr float Check[] = {
    Fill, Body, Circle, 67.5f, 67.5f, 61,
    Fill, Body, Circle, 67.5f, 67.5f, 46,
    Stroke, Dark, 8, Circle, 67.5f, 67.5f, 57,
    Stroke, Light, 3, Circle, 67.5f, 67.5f, 62.5f,
};

// A dark dot with a light rim on an empty square; around a piece that can
// be taken, a dark ring with a light rim.
constexpr float Destination[] = {
    Fill, Dark, Circle, 20, 20, 16.5f,
    Stroke, Light, 3, Circle, 20, 20, 18,
};
constexpr float Capture[] = {
    Stroke, Dark, 9, Circle, 66, 66, 58.5f,
    Stroke, Light, 3, Circle, 66, 66, 64.5f,
};
}

duo::PictureRef CheckPicture()
{
    duo::Picture red = *MarkerPicture("Check", SquareSize, markers::Check, style::CheckGlow);
    red.EdgeColor = style::CheckRing;
    red.DetailColor = style::CheckRim;
    return std::make_shared<const duo::Picture>(red);
}

void BuildMarkers(SceneObject& canvas)
{
    // The check glow lies under the king, inside its square.
    duo::PictureRef check = CheckPicture();
    for (int color = 0; color < 2; ++color) {
        SceneObject& glow = Node(canvas, "Checked" + std::to_string(color), {0, 0, 0}, SquareSize, SquareSize);
        Paint(glow, {1, 1, 1, 1}, check);
    }
    SceneObject& selected = Node(canvas, "SelectedBkgr", {0, 0, 0}, SquareSize, SquareSize);
    Paint(selected, {1, 1, 1, 1}, MarkerPicture("Selection", SquareSize, markers::Selection, style::SelectedFill));
    duo::PictureRef last = MarkerPicture("LastMove", SquareSize, markers::LastMove, style::LastMoveFill);
    for (const char* name : {"LastMove1", "LastMove2"}) {
        SceneObject& marker = Node(canvas, name, {0, 0, 0}, SquareSize, SquareSize);
        Paint(marker, {1, 1, 1, 1}, last);
    }
}

SceneObject& BuildDestinationTemplate(duo::World& world)
{
    SceneObject& marker = world.CreateTemplate("SelectedIcon");
    marker.SetSize(DotSize, DotSize);
    duo::PictureRef dot_picture = MarkerPicture("Destination", DotSize, markers::Destination, {0, 0, 0, 0});
    Paint(marker, {1, 1, 1, 1}, dot_picture);
    auto& component = marker.Add<DestinationMarker>();
    component.DotPicture = dot_picture;
    component.DotSize = DotSize;
    component.RingPicture = MarkerPicture("Capture", RingSize, markers::Capture, {0, 0, 0, 0});
    component.RingSize = RingSize;
    return marker;
}

void BuildCoordinates(SceneObject& canvas)
{
    // File letters and rank numbers, small, in the corners of the edge
    // squares, in the colour of the other squares: for each player along
    // their own first row and their own left-hand column, facing them. The
    // pieces leave those corners free (their widest part, the base, stays
    // 38 units from a square's centre), and each label's rect holds its
    // character whole.
    constexpr float Size = 21;
    constexpr float Width = 18;
    constexpr float Height = 22;
    constexpr float Margin = 3;
    constexpr float Across = SquareSize / 2 - Margin - Width / 2;
    constexpr float Up = SquareSize / 2 - Margin - Height / 2;
    const BoardColors& theme = Themes()[static_cast<size_t>(ThemeForLabels())].Colors;
    SceneObject& labels = Node(canvas, "Coordinates", {0, 0, 0}, BoardSize, BoardSize);
    auto ink = [&](int square) {
        Color c = (square / 8 + square % 8) % 2 == 0 ? theme.Sq1 : theme.Sq2;
        c.a = 0.9f;
        return c;
    };
    // As its player looks at it: files in the lower left corner of the first
    // row's squares, ranks in the upper left corner of the left column's.
    auto add = [&](std::string name, std::string text, int square, float x, float y, bool black) {
        duo::Vec3 at = SquarePosition(square);
        float turn = black ? -1.0f : 1.0f;
        duo::Label& label = AddLabel(labels, std::move(name), std::move(text), {at.x + turn * x, at.y + turn * y, 0}, Width,
            Height, Size, ink(square), true);
        if (black)
            label.Owner().RotationZ = 180;
    };
    for (int i = 0; i < 8; ++i) {
        std::string file(1, static_cast<char>('a' + i));
        std::string rank(1, static_cast<char>('1' + i));
        add("File" + file, file, i, -Across, -Up, false);
        add("Rank" + rank, rank, 8 * i, -Across, Up, false);
        add("BlackFile" + file, file, 56 + i, -Across, -Up, true);
        add("BlackRank" + rank, rank, 8 * i + 7, -Across, Up, true);
    }
}

SceneObject& BuildBand(SceneObject& canvas, PieceColor side, SceneObject*& tray)
{
    bool black = side == PieceColor::Black;
    SceneObject& band = Node(canvas, black ? "BlackBand" : "WhiteBand", {0, black ? BandCentre : -BandCentre, 0},
        BoardSize, BandHeight);
    if (black)
        band.RotationZ = 180;
    SceneObject& back = Node(band, "TrayBack", {0, TrayY, 0}, TrayWidth, TrayHeight);
    Paint(back, TrayTint, style::RoundedRect(TrayWidth, TrayHeight, TrayHeight / 2));
    // The icons from the tray's left end; the lead in material at its right.
    tray = &Node(band, black ? "WPholder" : "BPholder", {-TrayWidth / 2 + 20 + TrayIconsWidth / 2, TrayY, 0},
        TrayIconsWidth, TrayHeight);
    tray->Add<TrayLayout>().Spacing = TrayIconSpacing;
    duo::Label& lead = AddLabel(band, "MaterialLead", "", {TrayWidth / 2 - 24 - 45, TrayY, 0}, 90, TrayHeight, 36,
        style::TextPrimary, true);
    lead.Align = duo::TextAlign::Right;
    auto& material = band.Add<MaterialLead>();
    material.Side = side;
    material.Text = &lead;

    // The player's name on the left, and "Your move" on the right while it is
    // that player's turn.
    // The king's picture under a name of its own: it is a badge, not a piece.
    duo::Picture king = *style::PiecePictures()[black ? 11u : 5u];
    king.Name = std::string("Badge") + ColorName(side);
    // On the dark band Black's king is edged in light.
    if (black)
        king.EdgeColor = style::BlackPieceLines;
    SceneObject& badge = Node(band, "PlayerBadge", {-420, TurnPillY, 0}, 64, 64);
    Paint(badge, {1, 1, 1, 1}, std::make_shared<const duo::Picture>(king));
    duo::Label& name = AddLabel(band, "PlayerName", ColorName(side), {-250, TurnPillY, 0}, 260, 64, 40, style::TextPrimary, true);
    name.Align = duo::TextAlign::Left;
    SceneObject& light = Node(band, "TurnLight", {350, TurnPillY, 0}, 280, 64);
    duo::Image& face = Paint(light, style::Accent, style::RoundedRect(280, 64, 32));
    duo::Label& text = AddLabel(light, "Label", "Your move", {0, 0, 0}, 280, 64, 34, style::AccentText, true);
    light.SetShown(false);
    auto& indicator = band.Add<TurnIndicator>();
    indicator.Side = side;
    indicator.Light = &light;
    indicator.Face = &face;
    indicator.Text = &text;
    indicator.MoveFace = style::Accent;
    indicator.MoveTextColor = style::AccentText;
    indicator.CheckFace = style::Danger;
    indicator.CheckTextColor = style::TextPrimary;
    return band;
}

struct Overlay {
    SceneObject* Root;
    duo::Label* WhiteText;
    duo::Label* BlackText;
    duo::Label* WhiteTitle;
    duo::Label* BlackTitle;
};

// An end screen over the board: one card facing each player, each with a
// rematch and a way back to the menu.
Overlay BuildEndScreen(SceneObject& canvas, const std::string& name, const std::string& title, const std::string& line,
    GameManager& manager)
{
    SceneObject& root = Node(canvas, name, {0, 0, 0}, BoardSize, BoardSize);
    Paint(root, style::Dim, nullptr, true);
    Overlay overlay {&root, nullptr, nullptr, nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        SceneObject& card = Node(root, side == 0 ? "WhiteCard" : "BlackCard", {0, side == 0 ? -250.0f : 250.0f, 0},
            860, 440);
        if (side == 1)
            card.RotationZ = 180;
        Paint(card, PanelCard, style::RoundedRect(860, 440, 44));
        duo::Label& heading = AddLabel(card, "Title", title, {0, 130, 0}, 800, 100, 76, style::Accent, true);
        (side == 0 ? overlay.WhiteTitle : overlay.BlackTitle) = &heading;
        duo::Label& text = AddLabel(card, side == 0 ? "T_WinnerText" : "MirroredText", line, {0, 28, 0}, 800, 80, 52,
            style::TextPrimary);
        (side == 0 ? overlay.WhiteText : overlay.BlackText) = &text;
        std::string suffix = side == 0 ? "" : "Black";
        MakeButton(card, "RematchButton" + suffix, "Rematch", {-205, -120, 0}, 380, 124, Look::Primary, &manager,
            &GameManager::Rematch);
        MakeButton(card, "MenuButton" + suffix, "Menu", {205, -120, 0}, 380, 124, Look::OnCard, &manager,
            &GameManager::Exit);
    }
    return overlay;
}

// An end screen whose title and line the game writes: Black's card shows
// what White's says.
void MirrorTitleAndLine(Overlay& overlay)
{
    auto& title_mirror = overlay.Root->Add<TextMirror>();
    title_mirror.Source = overlay.WhiteTitle;
    title_mirror.Target = overlay.BlackTitle;
    auto& text_mirror = overlay.Root->Add<TextMirror>();
    text_mirror.Source = overlay.WhiteText;
    text_mirror.Target = overlay.BlackText;
}

void BuildPromotionPanel(SceneObject& canvas)
{
    SceneObject& holder = Node(canvas, "PawnEvolveTransform", {0, 0, 0}, BoardSize, BoardSize);
    Paint(holder, style::Dim, nullptr, true);
    const auto& pictures = style::PiecePictures();
    static const char* Words[4] = {"Knight", "Bishop", "Rook", "Queen"};
    for (int color = 0; color < 2; ++color) {
        // Child 0 is White's half, facing White; child 1 Black's, turned round.
        SceneObject& half = Node(holder, color == 0 ? "WhitePromotion" : "BlackPromotion",
            {0, color == 0 ? -250.0f : 250.0f, 0}, 940, 340);
        if (color == 1)
            half.RotationZ = 180;
        Paint(half, PanelCard, style::RoundedRect(940, 340, 44));
        AddLabel(half, "Title", "Promote to", {0, 122, 0}, 600, 60, 40, style::TextMuted, true);
        for (int k = 0; k < 4; ++k) {
            std::string name = std::string(Words[k]) + std::to_string(color);
            SceneObject& choice = Node(half, name, {-330.0f + 220.0f * static_cast<float>(k), -34, 0}, 196, 196);
            Paint(choice, PromotionChoice, style::RoundedRect(196, 196, 32), true);
            choice.Add<duo::Button>().SpokenName = Words[k];
            SceneObject& icon = Node(choice, "Icon", {0, 0, 0}, 160, 160);
            Paint(icon, {1, 1, 1, 1}, pictures[static_cast<size_t>(6 * color + k + 1)]);
        }
    }
}

void BuildSavePanel(SceneObject& canvas, GameManager& manager)
{
    SceneObject& panel = Node(canvas, "SavePanel", {0, 0, 0}, duo::World::CanvasWidth, duo::World::CanvasHeight);
    Paint(panel, style::Dim, nullptr, true);
    SceneObject& box = Node(panel, "SaveBoard", {0, -120, 0}, 900, 720);
    Paint(box, PanelCard, style::RoundedRect(900, 720, 48));
    AddLabel(box, "Title", "Save this game", {0, 272, 0}, 800, 90, 58, style::TextPrimary, true);

    SceneObject& field = Node(box, "SaveNameInput", {0, 140, 0}, 780, 116);
    Paint(field, style::Background, style::RoundedRect(780, 116, 28), true);
    auto& input = field.Add<duo::InputField>();
    input.Placeholder = "Name";
    input.MaxLength = 24;
    duo::Label& shown = AddLabel(field, "Text", "", {0, 0, 0}, 720, 116, 46, style::TextPrimary);
    shown.Align = duo::TextAlign::Left;
    // A long name stays on its line, smaller.
    shown.MaxLines = 1;
    shown.MinFontSize = 26;
    input.TextLabel = &shown;

    AddLabel(box, "SlotTitle", "Slot", {-250, 0, 0}, 200, 80, 44, style::TextMuted, true);
    MakeButton(box, "MinusButton", "\u2212", {-20, 0, 0}, 116, 116, Look::OnCard, &manager, &GameManager::Minus);
    duo::Label& slot = AddLabel(box, "SlotNumber", "1", {120, 0, 0}, 120, 100, 60, style::TextPrimary, true);
    MakeButton(box, "PlusButton", "+", {260, 0, 0}, 116, 116, Look::OnCard, &manager, &GameManager::Plus);

    MakeButton(box, "SaveCloseButton", "Cancel", {-200, -220, 0}, 340, 124, Look::OnCard, &manager, &GameManager::CloseSaveBoard);
    MakeButton(box, "SaveConfirmButton", "Save", {200, -220, 0}, 340, 124, Look::Primary, &manager, &GameManager::SaveBoardInSlot);

    manager.SavePanel = &panel;
    manager.SaveBoard = &box;
    manager.SavedBoardName = &input;
    manager.T_Text = &slot;
}

// What the save panel tells the player: what saving does to the chosen slot,
// and for a moment in the same place why a typed character did not appear;
// the name's placeholder reads dimmer than a typed name, and the save button
// dims while there is no name.
void BuildSavePanelHints(GameManager& manager)
{
    SceneObject* box = manager.SaveBoard.Get();
    if (!box)
        return;
    constexpr float HintY = -110;
    duo::Label& slot = AddLabel(*box, "SlotHint", "", {0, HintY, 0}, 820, 56, 32, style::TextMuted);
    duo::Label& name = AddLabel(*box, "NameHint", "", {0, HintY, 0}, 820, 56, 32, style::Accent, true);
    manager.T_SlotHint = &slot;
    manager.T_NameHint = &name;
    manager.NameHintSeconds = 3;
    if (manager.SavedBoardName)
        manager.SavedBoardName->PlaceholderColor = Color {style::TextMuted.r, style::TextMuted.g, style::TextMuted.b, 0.75f};
    if (SceneObject* save = box->FindChild("SaveConfirmButton")) {
        manager.SaveConfirmFace = save->Get<duo::Image>();
        manager.SaveConfirmLabel = save->FindChild("Label")->Get<duo::Label>();
        manager.SaveReady = style::Accent;
        manager.SaveWaiting = {style::Accent.r, style::Accent.g, style::Accent.b, 0.35f};
        manager.SaveLabelReady = style::AccentText;
        manager.SaveLabelWaiting = {style::AccentText.r, style::AccentText.g, style::AccentText.b, 0.55f};
    }
}

// The notice over everything, facing the player it is for, between the board
// and that player's buttons.
void BuildNotice(SceneObject& canvas)
{
    constexpr float Width = 960;
    constexpr float Height = 170;
    constexpr float Y = 640;
    SceneObject& holder = Node(canvas, "NoticeHolder", {0, 0, 0}, 0, 0);
    auto& notice = holder.Add<Notice>();
    SceneObject& card = Node(holder, "Notice", {0, -Y, 0}, Width, Height);
    Paint(card, PanelCard, style::RoundedRect(Width, Height, 36), true);
    card.Add<duo::Button>();
    SceneObject& badge = Node(card, "Badge", {-Width / 2 + 70, 0, 0}, 84, 84);
    Paint(badge, style::Danger, style::Circle(84));
    AddLabel(badge, "Mark", "!", {0, 0, 0}, 84, 84, 56, style::TextPrimary, true);
    duo::Label& text = AddLabel(card, "NoticeText", "", {60, 0, 0}, Width - 190, Height - 20, 34, style::TextPrimary);
    text.Align = duo::TextAlign::Left;
    card.SetShown(false);
    notice.Card = &card;
    notice.T_Text = &text;
    notice.NearPlace = {0, -Y, 0};
    notice.FarPlace = {0, Y, 0};
    notice.ShowSeconds = 8;
}

// The end screens of the endings the players choose: a resignation, which
// says who resigned and who wins, and a draw they agreed.
void BuildAgreedEndScreens(SceneObject& canvas, GameManager& manager)
{
    Overlay resigned = BuildEndScreen(canvas, "ResignScreen", "White resigns", "Black wins!", manager);
    MirrorTitleAndLine(resigned);
    manager.ResignScreen = resigned.Root;
    manager.T_ResignText = resigned.WhiteTitle;
    manager.T_ResignWinnerText = resigned.WhiteText;

    Overlay agreed = BuildEndScreen(canvas, "DrawScreen", "Draw", "Agreed by both players", manager);
    manager.DrawScreen = agreed.Root;
}

// The moves of the game on a card over the board, turned to whoever asked.
MoveListPanel& BuildMoveList(SceneObject& canvas)
{
    constexpr float CardWidth = 1000;
    constexpr float CardHeight = 1040;
    constexpr int Rows = 10;
    constexpr float RowHeight = 62;
    constexpr float FirstRowY = 300;
    SceneObject& root = Node(canvas, "MoveListPanel", {0, 0, 0}, BoardSize, BoardSize);
    Paint(root, style::Dim, nullptr, true);
    auto& panel = root.Add<MoveListPanel>();
    SceneObject& card = Node(root, "MoveListCard", {0, 0, 0}, CardWidth, CardHeight);
    Paint(card, PanelCard, style::RoundedRect(CardWidth, CardHeight, 48), true);
    panel.Card = &card;
    AddLabel(card, "Title", "Moves", {0, 448, 0}, 900, 80, 56, style::TextPrimary, true);
    panel.T_Summary = &AddLabel(card, "Summary", "", {0, 384, 0}, 900, 50, 34, style::Accent);
    for (int row = 0; row < Rows; ++row) {
        float y = FirstRowY - RowHeight * static_cast<float>(row);
        std::string index = std::to_string(row);
        duo::Label& number = AddLabel(card, "Number" + index, "", {-330, y, 0}, 140, RowHeight, 38, style::TextMuted);
        number.Align = duo::TextAlign::Right;
        duo::Label& white = AddLabel(card, "WhiteMove" + index, "", {-110, y, 0}, 270, RowHeight, 40, style::TextPrimary, true);
        white.Align = duo::TextAlign::Left;
        duo::Label& black = AddLabel(card, "BlackMove" + index, "", {190, y, 0}, 270, RowHeight, 40, style::TextPrimary, true);
        black.Align = duo::TextAlign::Left;
        panel.Numbers.emplace_back(&number);
        panel.WhiteMoves.emplace_back(&white);
        panel.BlackMoves.emplace_back(&black);
    }
    panel.RowHeight = RowHeight;
    float track_length = RowHeight * Rows;
    SceneObject& track = Node(card, "ScrollTrack", {440, FirstRowY + RowHeight / 2 - track_length / 2, 0}, 10, track_length);
    Paint(track, {1, 1, 1, 0.08f}, style::RoundedRect(10, track_length, 5));
    SceneObject& thumb = Node(track, "ScrollThumb", {0, 0, 0}, 10, track_length);
    Paint(thumb, style::TextMuted, style::RoundedRect(10, track_length, 5));
    panel.ScrollTrack = &track;
    panel.ScrollThumb = &thumb;
    panel.T_Status = &AddLabel(card, "ExportStatus", "", {0, -330, 0}, 920, 90, 30, style::TextMuted);
    MakeButton(card, "ExportButton", "Export PGN", {-210, -440, 0}, 400, 116, Look::Primary, &panel, &MoveListPanel::Export);
    MakeButton(card, "MoveListCloseButton", "Close", {210, -440, 0}, 400, 116, Look::OnCard, &panel, &MoveListPanel::Close);
    return panel;
}

// Each player's draw, resign and moves buttons, in the row of their name,
// and the notice over their tray that tells them of the other's draw offer.
void BuildPlayerControls(SceneObject& canvas, MoveListPanel& moves)
{
    constexpr float PillHeight = 64;
    constexpr float PillFont = 28;
    constexpr Color Asking = style::Danger;
    constexpr Color Off = style::Surface;
    auto& offer = Node(canvas, "DrawOffer", {0, 0, 0}, 0, 0).Add<DrawOffer>();
    offer.Normal = style::SurfaceRaised;
    offer.Waiting = style::Surface;
    offer.Accepting = style::Accent;
    offer.Unavailable = Off;
    offer.LabelNormal = style::TextPrimary;
    offer.LabelWaiting = style::TextMuted;
    offer.LabelAccepting = style::AccentText;
    offer.LabelUnavailable = style::TextMuted;
    for (int side = 0; side < 2; ++side) {
        bool black = side == 1;
        SceneObject* band = canvas.FindChild(black ? "BlackBand" : "WhiteBand");
        if (!band)
            continue;
        std::string suffix = black ? "Black" : "";
        auto pill = [&](const std::string& name, const std::string& text, float x, float width) -> SceneObject& {
            SceneObject& object = Node(*band, name, {x, TurnPillY, 0}, width, PillHeight);
            Paint(object, style::SurfaceRaised, style::RoundedRect(width, PillHeight, PillHeight / 2), true);
            object.Add<duo::Button>();
            AddLabel(object, "Label", text, {0, 0, 0}, width, PillHeight, PillFont, style::TextPrimary, true);
            return object;
        };
        SceneObject& draw = pill("DrawButton" + suffix, "Draw", -166, 120);
        SceneObject& resign = pill("ResignButton" + suffix, "Resign", -22, 140);
        SceneObject& list = pill("MovesButton" + suffix, "Moves", 122, 120);
        // The row of the player's name comes before the row of big buttons,
        // so that the keys walk them in the order the player reads them.
        if (SceneObject* first = band->FindChild("UndoButton" + suffix)) {
            int at = first->ChildIndex();
            for (SceneObject* object : {&draw, &resign, &list})
                object->SetChildIndex(at++);
        }
        list.Get<duo::Button>()->Bind(&moves, black ? &MoveListPanel::ShowForBlack : &MoveListPanel::ShowForWhite);

        auto& control = resign.Add<ResignControl>();
        control.Side = static_cast<PieceColor>(side);
        control.Face = resign.Get<duo::Image>();
        control.Label = resign.FindChild("Label")->Get<duo::Label>();
        control.Normal = style::SurfaceRaised;
        control.Asking = Asking;
        control.Unavailable = Off;
        control.LabelNormal = style::TextPrimary;
        control.LabelAsking = style::TextPrimary;
        control.LabelUnavailable = style::TextMuted;
        resign.Get<duo::Button>()->Bind(&control, &ResignControl::Press);

        SceneObject& notice = Node(*band, "DrawNotice", {0, TrayY, 0}, 1016, 84);
        Paint(notice, ButtonOnCard, style::RoundedRect(1016, 84, 42), true);
        duo::Label& text = AddLabel(notice, "Text", "", {-110, 0, 0}, 740, 84, 34, style::Accent, true);
        text.Align = duo::TextAlign::Left;
        SceneObject& decline = Node(notice, "DeclineButton" + suffix, {390, 0, 0}, 200, 60);
        Paint(decline, style::SurfaceRaised, style::RoundedRect(200, 60, 30), true);
        auto& decline_button = decline.Add<duo::Button>();
        AddLabel(decline, "Label", "Decline", {0, 0, 0}, 200, 60, PillFont, style::TextPrimary, true);

        size_t i = static_cast<size_t>(side);
        offer.DrawButtons[i] = draw.Get<duo::Button>();
        offer.Faces[i] = draw.Get<duo::Image>();
        offer.Labels[i] = draw.FindChild("Label")->Get<duo::Label>();
        offer.Notices[i] = &notice;
        offer.NoticeTexts[i] = &text;
        offer.DeclineButtons[i] = &decline_button;
    }
}

// The end screen of a time-out: whose time ran out, and who wins (or that
// the other side, with only its king, cannot, and it is a draw).
void BuildTimeOutScreen(SceneObject& canvas, GameManager& manager)
{
    Overlay timed_out = BuildEndScreen(canvas, "TimeOutScreen", "White's time is up", "Black wins!", manager);
    for (duo::Label* title : {timed_out.WhiteTitle, timed_out.BlackTitle}) {
        title->MaxLines = 1;
        title->MinFontSize = 52;
    }
    for (duo::Label* line : {timed_out.WhiteText, timed_out.BlackText}) {
        line->MaxLines = 1;
        line->MinFontSize = 36;
    }
    MirrorTitleAndLine(timed_out);
    manager.TimeOutScreen = timed_out.Root;
    manager.T_TimeOutText = timed_out.WhiteTitle;
    manager.T_TimeOutResultText = timed_out.WhiteText;
}

// Each player's clock, at the right of their name row where the turn light
// is: large enough to read across the table, and lit, as the light was,
// while that player is to move. Shown only when the players chose a clock.
void BuildClocks(SceneObject& canvas)
{
    constexpr float ClockX = 352;
    constexpr float ClockY = 38;
    constexpr float ClockWidth = 300;
    constexpr float ClockHeight = 112;
    constexpr float ClockRadius = 30;
    constexpr float ClockFont = 84;
    auto& clock = Node(canvas, "ChessClock", {0, 0, 0}, 0, 0).Add<ChessClock>();
    clock.TimeColor = style::TextPrimary;
    clock.LitTimeColor = style::AccentText;
    clock.CheckTimeColor = style::TextPrimary;
    clock.LowTimeColor = style::Danger;
    for (int side = 0; side < 2; ++side) {
        SceneObject* band = canvas.FindChild(side == 0 ? "WhiteBand" : "BlackBand");
        if (!band)
            continue;
        SceneObject& face = Node(*band, "Clock", {ClockX, ClockY, 0}, ClockWidth, ClockHeight);
        Paint(face, style::SurfaceRaised, style::RoundedRect(ClockWidth, ClockHeight, ClockRadius));
        SceneObject& lit = Node(face, "Lit", {0, 0, 0}, ClockWidth, ClockHeight);
        Paint(lit, style::Accent, style::RoundedRect(ClockWidth, ClockHeight, ClockRadius));
        lit.SetShown(false);
        duo::Label& time = AddLabel(face, "Time", "", {0, 0, 0}, ClockWidth - 20, ClockHeight, ClockFont,
            style::TextPrimary, true);
        time.MaxLines = 1;
        time.MinFontSize = 56;
        face.SetShown(false);
        size_t i = static_cast<size_t>(side);
        clock.Faces[i] = &face;
        clock.LitFaces[i] = &lit;
        clock.T_Times[i] = &time;
        clock.Lights[i] = band->Get<TurnIndicator>();
    }
}

void BuildChessScene(duo::World& world)
{
    SceneObject& canvas = world.CreateRoot("Canvas");
    canvas.SetSize(duo::World::CanvasWidth, duo::World::CanvasHeight);
    Paint(canvas, style::Background);

    BuildMarkers(canvas);

    // The board sits at the canvas's origin, unscaled, so a square's place on
    // the board is also its place on the canvas.
    SceneObject& board_object = Node(canvas, "Board", {0, 0, 0}, BoardSize, BoardSize);
    auto& board = board_object.Add<Board>();
    board_object.Add<BoardSnapshot>();
    for (int i = 0; i < 64; ++i) {
        SceneObject& square = Node(board_object, "Square" + std::to_string(i), SquarePosition(i), SquareSize, SquareSize);
        Paint(square, {1, 1, 1, 1}, nullptr, true);
        square.Add<duo::Button>().InTabWalk = false;
        square.Add<Square>();
    }

    board.SelectedIcon = &BuildDestinationTemplate(world);
    std::array<Piece*, 12> templates {};
    for (int color = 0; color < 2; ++color)
        for (int type = 1; type <= 6; ++type)
            templates[static_cast<size_t>(color * 6 + type - 1)] =
                &MakePieceTemplate(world, static_cast<PieceColor>(color), static_cast<PieceType>(type));
    for (Piece* piece : templates)
        board.PieceTemplates.emplace_back(piece);
    board.ColorThemes = ThemeColors();
    board.Turn = 0;
    board.LastMove1 = canvas.FindChild("LastMove1");
    board.LastMove2 = canvas.FindChild("LastMove2");

    // The initial position.
    const int back_row[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    auto place = [&](int square, int color, int type) {
        world.CloneTemplate(templates[static_cast<size_t>(color * 6 + type - 1)]->Owner(),
            board_object.Child(square));
    };
    for (int column = 0; column < 8; ++column) {
        place(column, 0, back_row[column]);
        place(8 + column, 0, 1);
        place(48 + column, 1, 1);
        place(56 + column, 1, back_row[column]);
    }

    BuildCoordinates(canvas);

    auto& history = Node(canvas, "MoveHistory", {0, 0, 0}, 0, 0).Add<Move>();
    auto& manager = Node(canvas, "GameManager", {0, 0, 0}, 0, 0).Add<GameManager>();

    SceneObject* white_tray = nullptr;
    SceneObject* black_tray = nullptr;
    SceneObject& white_band = BuildBand(canvas, PieceColor::White, white_tray);
    SceneObject& black_band = BuildBand(canvas, PieceColor::Black, black_tray);
    float x0 = -1.5f * (ButtonWidth + 20);
    auto column_x = [&](int k) { return x0 + static_cast<float>(k) * (ButtonWidth + 20); };
    SceneObject& white_undo = MakeButton(white_band, "UndoButton", "Undo", {column_x(0), ButtonRowY, 0}, ButtonWidth,
        ButtonHeight, Look::Primary, &history, &Move::ReverseMove);
    MakeButton(white_band, "SaveButton", "Save", {column_x(1), ButtonRowY, 0}, ButtonWidth, ButtonHeight, Look::Secondary,
        &manager, &GameManager::OpenSaveBoard);
    MakeButton(white_band, "RestartButton", "Restart", {column_x(2), ButtonRowY, 0}, ButtonWidth, ButtonHeight,
        Look::Secondary, &manager, &GameManager::RestartGame);
    MakeButton(white_band, "ExitButton", "Exit", {column_x(3), ButtonRowY, 0}, ButtonWidth, ButtonHeight, Look::Secondary,
        &manager, &GameManager::Exit);
    SceneObject& black_undo = MakeButton(black_band, "UndoButtonBlack", "Undo", {column_x(0), ButtonRowY, 0},
        ButtonWidth, ButtonHeight, Look::Primary, &history, &Move::ReverseMove);
    // Both undo buttons take the same move back; a screen reader tells them apart.
    black_undo.Get<duo::Button>()->SpokenName = "Undo (Black's side)";
    for (SceneObject* undo : {&white_undo, &black_undo}) {
        auto& look = undo->Add<UndoButtonLook>();
        look.Face = undo->Get<duo::Image>();
        look.Label = undo->FindChild("Label")->Get<duo::Label>();
        look.Available = style::Accent;
        look.Unavailable = style::Surface;
        look.LabelAvailable = style::AccentText;
        look.LabelUnavailable = style::TextDisabled;
    }

    SceneObject& trays_object = Node(canvas, "CapturedPieces", {0, 0, 0}, 0, 0);
    auto& trays = trays_object.Add<CapturedPieces>();
    SceneObject& icon = world.CreateTemplate("TrayIcon");
    trays.Temp = &Paint(icon, {1, 1, 1, 1});
    const std::vector<duo::PictureRef> icons = TrayPictures();
    trays.WhitePieces.assign(icons.begin(), icons.begin() + 6);
    trays.BlackPieces.assign(icons.begin() + 6, icons.end());
    trays.WPholder = black_tray;
    trays.BPholder = white_tray;

    BuildPromotionPanel(canvas);

    Overlay mate = BuildEndScreen(canvas, "EndScreen", "Checkmate", "", manager);
    auto& mirror = mate.Root->Add<TextMirror>();
    mirror.Source = mate.WhiteText;
    mirror.Target = mate.BlackText;
    Overlay stalemate = BuildEndScreen(canvas, "StaleMateScreen", "Stalemate", "A draw: no legal move", manager);
    manager.EndScreen = mate.Root;
    manager.T_WinnerText = mate.WhiteText;
    manager.StaleMateScreen = stalemate.Root;
    BuildAgreedEndScreens(canvas, manager);
    BuildTimeOutScreen(canvas, manager);

    Node(canvas, "ScoreSheet", {0, 0, 0}, 0, 0).Add<ScoreSheet>();
    BuildPlayerControls(canvas, BuildMoveList(canvas));
    BuildClocks(canvas);

    BuildSavePanel(canvas, manager);
    BuildSavePanelHints(manager);
    Node(canvas, "GameKeeper", {0, 0, 0}, 0, 0).Add<GameKeeper>();

    // The keyboard and the screen reader's words.
    auto& cursor = Node(canvas, "KeyboardCursor", {0, 0, 0}, 0, 0).Add<KeyboardCursor>();
    cursor.WhiteControls = &white_band;
    cursor.BlackControls = &black_band;
    Node(canvas, "Announcer", {0, 0, 0}, 0, 0).Add<Announcer>();
    Node(canvas, "SoundCues", {0, 0, 0}, 0, 0).Add<SoundCues>();
    AddKeyFocusRing(canvas);
    BuildNotice(canvas);
}

}

void RegisterChessScene(duo::World& world)
{
    world.RegisterScene("Chess", BuildChessScene);
    AddGameSounds(world.Services());
}

}
