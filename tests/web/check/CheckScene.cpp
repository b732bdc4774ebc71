// A small scene that exercises the web backend on its own, whatever the game
// has built: shapes, piece figures (one turned round), text, a button that
// counts taps into the preferences, an input field that refuses '%', and a
// button that vibrates. The browser tests drive it by the objects' names.

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/Outline.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Label.h"
#include "Platform/Web/WebBackend.h"
#include "Platform/World.h"

namespace {

using namespace duo;

// The check's own look: the backend is checked without any of the game.
namespace style {
// Used twice, for the canvas image and for the app's own background in duo_start, so the two
// match.
constexpr Color Background {0.086f, 0.098f, 0.122f, 1};
constexpr Color Surface {0.145f, 0.161f, 0.196f, 1};
constexpr Color SurfaceRaised {0.196f, 0.216f, 0.259f, 1};
constexpr Color Accent {0.957f, 0.694f, 0.263f, 1};
constexpr Color AccentText {0.10f, 0.09f, 0.07f, 1};
constexpr Color TextPrimary {0.94f, 0.94f, 0.92f, 1};
constexpr Color TextMuted {0.62f, 0.65f, 0.70f, 1};

// The radius slot depends on the shape: corner radius for a rounded rectangle, line width for a
// ring, and left at 0 for a circle. The result is shared and const, so a finished picture can be
// handed to several objects without one changing it for another.
PictureRef Shape(PictureShape shape, float width, float height, float radius = 0)
{
    Picture picture;
    picture.Shape = shape;
    picture.NativeWidth = width;
    picture.NativeHeight = height;
    picture.Radius = radius;
    return std::make_shared<const Picture>(picture);
}
PictureRef RoundedRect(float width, float height, float radius) { return Shape(PictureShape::RoundedRect, width, height, radius); }
PictureRef Circle(float diameter) { return Shape(PictureShape::Circle, diameter, diameter); }
// The line width travels in the radius slot: Ring(120, 12) gives a 120 by 120 picture with Radius
// 12.
PictureRef Ring(float diameter, float line_width) { return Shape(PictureShape::Ring, diameter, diameter, line_width); }

// A king of the check's own: a cross over a cup on a base, filled in the
// side's colour under a dark outline, with a line across it.
PictureRef King(bool white)
{
    // Built on the first call and shared by both kings. That works because the figure names inks
    // only (Body, Edge, Detail), and each Picture below supplies the colours for them.
    static const auto figure = [] {
        auto f = std::make_shared<Figure>();
        // The parts are symmetric about x = 50. The cross reaches down to y = 40 while the cup's
        // top is at y = 36, so they overlap and leave no gap.
        std::vector<FigurePath> parts {
            FigurePath::Polygon({{45, 40}, {45, 22}, {37, 22}, {37, 14}, {45, 14}, {45, 6}, {55, 6}, {55, 14}, {63, 14},
                                 {63, 22}, {55, 22}, {55, 40}}),
            FigurePath({34, 78}).Curve({20, 60}, {18, 36}, {50, 36}).Curve({82, 36}, {80, 60}, {66, 78}),
            FigurePath::RoundedBox(22, 78, 78, 92, 4),
        };
        // Each part gets its fill and then its outline before the next part is added, so keep the
        // list in the order cross, cup, base.
        for (FigurePath& part : parts) {
            f->Fill(FigureInk::Body, {part});
            f->Stroke(FigureInk::Edge, 4, {part});
        }
        // Open() keeps this a single line from x = 30 to x = 70 instead of a closed path.
        f->Stroke(FigureInk::Detail, 3, {FigurePath({30, 56}).Line({70, 56}).Open()});
        return f;
    }();
    Picture picture;
    picture.Name = white ? "WhiteKing" : "BlackKing";
    picture.Shape = PictureShape::Figure;
    picture.NativeWidth = picture.NativeHeight = 118;
    picture.Drawing = figure;
    picture.BodyColor = white ? Color {0.97f, 0.96f, 0.92f, 1} : Color {0.16f, 0.16f, 0.18f, 1};
    picture.EdgeColor = {0.07f, 0.07f, 0.08f, 1};
    // White's line can reuse the dark edge colour, but on Black's dark body that would hardly
    // show, so Black gets a light one.
    picture.DetailColor = white ? picture.EdgeColor : Color {0.86f, 0.86f, 0.83f, 1};
    return std::make_shared<const Picture>(picture);
}
}

// Without a picture the image has only its colour. Callers pass {0, 0, 0, 0} to get an invisible
// holder that just gives a label its place and size.
SceneObject& Box(SceneObject& parent, const char* name, Vec2 at, float w, float h, Color color, PictureRef picture = {})
{
    SceneObject& object = parent.AddChild(name);
    object.SetAnchoredPosition(at);
    object.SetSize(w, h);
    auto& image = object.Add<Image>();
    image.Color = color;
    image.Picture = std::move(picture);
    return object;
}

Label& AddLabel(SceneObject& parent, const char* name, const std::string& text, float size, Color color)
{
    SceneObject& object = parent.AddChild(name);
    // The parent's size is copied once, here, so the parent must have its size before the label is
    // added, and resizing it later does not resize the label.
    object.SetSize(parent.Width, parent.Height);
    auto& label = object.Add<Label>();
    label.Text = text;
    label.FontSize = size;
    label.Color = color;
    return label;
}

void BuildCheck(World& world)
{
    SceneObject& canvas = world.CreateRoot("Canvas");
    canvas.SetSize(World::CanvasWidth, World::CanvasHeight);
    canvas.Add<Image>().Color = style::Background;

    AddLabel(Box(canvas, "Title", {0, 820}, 1000, 120, {0, 0, 0, 0}), "TitleText", "Backend check", 72, style::TextPrimary).Bold = true;

    // Piece pictures: White's king upright, Black's turned round.
    SceneObject& white = Box(canvas, "WhiteKing", {-160, 560}, 220, 220, {1, 1, 1, 1}, style::King(true));
    (void)white;
    // The image colour is plain white for both kings, since the side's colours are already in the
    // picture.
    SceneObject& black = Box(canvas, "BlackKing", {160, 560}, 220, 220, {1, 1, 1, 1}, style::King(false));
    black.RotationZ = 180;
    Box(canvas, "Ring", {-400, 560}, 120, 120, style::Accent, style::Ring(120, 12));
    Box(canvas, "Dot", {400, 560}, 90, 90, style::Accent, style::Circle(90));

    // Taps are counted in the preferences.
    SceneObject& tap = Box(canvas, "TapButton", {0, 260}, 600, 160, style::Accent, style::RoundedRect(600, 160, 40));
    tap.Add<Outline>().Color = {1, 1, 1, 0.5f};
    AddLabel(tap, "TapText", "Tap", 64, style::AccentText).Bold = true;
    Label& count = AddLabel(Box(canvas, "Count", {0, 100}, 900, 90, {0, 0, 0, 0}), "CountText", "", 56, style::TextPrimary);
    // The listener runs long after BuildCheck has returned, so it holds a Ref and asks for the
    // label each time, doing nothing if Get() gives null.
    Ref<Label> count_ref(&count);
    auto show = [count_ref] {
        if (auto* label = count_ref.Get())
            label->Text = "Taps: " + std::to_string(Preferences::ReadInt("Taps"));
    };
    // Shows the count left by an earlier visit before the first tap.
    show();
    // The count lives only in the preferences, so the write must come before show(), which reads
    // it back: with 4 stored, a tap writes 5 and the label becomes "Taps: 5".
    tap.Add<Button>().AddPressListener([show] {
        // The count goes on for this visit even where the browser keeps nothing.
        Preferences::WriteInt("Taps", Preferences::ReadInt("Taps") + 1, IfNotStored::KeepForThisRun);
        show();
    });

    // A name typed into the field and stored by the save button.
    SceneObject& field = Box(canvas, "NameInput", {0, -160}, 800, 130, style::SurfaceRaised, style::RoundedRect(800, 130, 24));
    Label& field_label = AddLabel(field, "NameText", "", 56, style::TextPrimary);
    auto& input = field.Add<InputField>();
    input.Placeholder = "Name";
    input.MaxLength = 16;
    input.TextLabel = &field_label;
    // Called with one character at a time; everything but '%' passes.
    input.Accept = [](char32_t c) { return c != U'%'; };
    Ref<InputField> input_ref(&input);

    // Read from the preferences while the scene is built, so after a reload this shows the name
    // that was really kept.
    Label& stored = AddLabel(Box(canvas, "Stored", {0, -320}, 900, 90, {0, 0, 0, 0}), "StoredText",
                         "Stored: " + Preferences::ReadText("Name"), 48, style::TextMuted);
    Ref<Label> stored_ref(&stored);
    SceneObject& save = Box(canvas, "SaveButton", {-220, -500}, 380, 140, style::Surface, style::RoundedRect(380, 140, 36));
    AddLabel(save, "SaveText", "Save", 56, style::TextPrimary);
    // Unlike the tap count, the label here is set from the field's text, not read back from the
    // preferences. The name is written even if the label is gone.
    save.Add<Button>().AddPressListener([input_ref, stored_ref] {
        if (auto* name = input_ref.Get()) {
            Preferences::WriteText("Name", name->Text);
            if (auto* label = stored_ref.Get())
                label->Text = "Stored: " + name->Text;
        }
    });

    SceneObject& buzz = Box(canvas, "BuzzButton", {220, -500}, 380, 140, style::Surface, style::RoundedRect(380, 140, 36));
    AddLabel(buzz, "BuzzText", "Vibrate", 56, style::TextPrimary);
    buzz.Add<Button>().AddPressListener([] { Vibrate(); });

    // Read once while building; nothing in this scene writes SelectedColor, so a changed value
    // shows only when the scene is built again.
    AddLabel(Box(canvas, "Theme", {0, -760}, 900, 90, {0, 0, 0, 0}), "ThemeText",
          "SelectedColor " + std::to_string(Preferences::ReadInt("SelectedColor")), 48, style::TextMuted);
}

}

// The page calls this by name: extern "C" keeps the name unmangled, and EMSCRIPTEN_KEEPALIVE stops
// the linker dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void duo_start()
{
    duo::web::App app;
    // The name registered here and the one FirstScene returns must stay the same.
    app.Register = [](World& world) { world.RegisterScene("Check", BuildCheck); };
    app.FirstScene = [](const World&) { return std::string("Check"); };
    app.Background = style::Background;
    duo::web::RunInPage(std::move(app));
}
