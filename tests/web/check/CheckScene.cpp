// A small scene that exercises the web backend on its own, whatever the game
// has built: shapes, piece glyphs (one turned round), text, a button that
// counts taps into the preferences, an input field that refuses '%', and a
// button that vibrates. The browser tests drive it by the objects' names.

#include <emscripten.h>

#include <string>

#include "Assets/Scenes/Style.h"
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
namespace style = duochess::style;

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
    SceneObject& white = Box(canvas, "WhiteKing", {-160, 560}, 220, 220, {1, 1, 1, 1}, style::PiecePictures()[5]);
    (void)white;
    SceneObject& black = Box(canvas, "BlackKing", {160, 560}, 220, 220, {1, 1, 1, 1}, style::PiecePictures()[11]);
    black.RotationZ = 180;
    Box(canvas, "Ring", {-400, 560}, 120, 120, style::Accent, style::Ring(120, 12));
    Box(canvas, "Dot", {400, 560}, 90, 90, style::Accent, style::Circle(90));

    // Taps are counted in the preferences.
    SceneObject& tap = Box(canvas, "TapButton", {0, 260}, 600, 160, style::Accent, style::RoundedRect(600, 160, 40));
    tap.Add<Outline>().Color = {1, 1, 1, 0.5f};
    AddLabel(tap, "TapText", "Tap", 64, style::AccentText).Bold = true;
    Label& count = AddLabel(Box(canvas, "Count", {0, 100}, 900, 90, {0, 0, 0, 0}), "CountText", "", 56, style::TextPrimary);
    Ref<Label> count_ref(&count);
    auto show = [count_ref] {
        if (auto* label = count_ref.Get())
            label->Text = "Taps: " + std::to_string(Preferences::ReadInt("Taps"));
    };
    show();
    tap.Add<Button>().AddPressListener([show] {
        Preferences::WriteInt("Taps", Preferences::ReadInt("Taps") + 1);
        show();
    });

    // A name typed into the field and stored by the save button.
    SceneObject& field = Box(canvas, "NameInput", {0, -160}, 800, 130, style::SurfaceRaised, style::RoundedRect(800, 130, 24));
    Label& field_label = AddLabel(field, "NameText", "", 56, style::TextPrimary);
    auto& input = field.Add<InputField>();
    input.Placeholder = "Name";
    input.MaxLength = 16;
    input.TextLabel = &field_label;
    input.Accept = [](char32_t c) { return c != U'%'; };
    Ref<InputField> input_ref(&input);

    Label& stored = AddLabel(Box(canvas, "Stored", {0, -320}, 900, 90, {0, 0, 0, 0}), "StoredText",
                         "Stored: " + Preferences::ReadText("Name"), 48, style::TextMuted);
    Ref<Label> stored_ref(&stored);
    SceneObject& save = Box(canvas, "SaveButton", {-220, -500}, 380, 140, style::Surface, style::RoundedRect(380, 140, 36));
    AddLabel(save, "SaveText", "Save", 56, style::TextPrimary);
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

    AddLabel(Box(canvas, "Theme", {0, -760}, 900, 90, {0, 0, 0, 0}), "ThemeText",
          "SelectedColor " + std::to_string(Preferences::ReadInt("SelectedColor")), 48, style::TextMuted);
}

}

extern "C" EMSCRIPTEN_KEEPALIVE void duo_start()
{
    duo::web::App app;
    app.Register = [](World& world) { world.RegisterScene("Check", BuildCheck); };
    app.FirstScene = [](const World&) { return std::string("Check"); };
    app.Background = style::Background;
    duo::web::RunInPage(std::move(app));
}
