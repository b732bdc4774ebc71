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
#include "Platform/Prefs.h"
#include "Platform/Text.h"
#include "Platform/Web/WebBackend.h"
#include "Platform/World.h"

namespace {

using namespace duo;
namespace style = duochess::style;

GameObject& Box(GameObject& parent, const char* name, Vec2 at, float w, float h, Color color, SpriteRef sprite = {})
{
    GameObject& object = parent.AddChild(name);
    object.SetAnchoredPosition(at);
    object.SetSize(w, h);
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return object;
}

Text& Label(GameObject& parent, const char* name, const std::string& text, float size, Color color)
{
    GameObject& object = parent.AddChild(name);
    object.SetSize(parent.Width, parent.Height);
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.FontSize = size;
    label.color = color;
    return label;
}

void BuildCheck(World& world)
{
    GameObject& canvas = world.CreateRoot("Canvas");
    canvas.SetSize(World::CanvasWidth, World::CanvasHeight);
    canvas.AddComponent<Image>().color = style::Background;

    Label(Box(canvas, "Title", {0, 820}, 1000, 120, {0, 0, 0, 0}), "TitleText", "Backend check", 72, style::TextPrimary).Bold = true;

    // Piece pictures: White's king upright, Black's turned round.
    GameObject& white = Box(canvas, "WhiteKing", {-160, 560}, 220, 220, {1, 1, 1, 1}, style::PieceSprites()[5]);
    (void)white;
    GameObject& black = Box(canvas, "BlackKing", {160, 560}, 220, 220, {1, 1, 1, 1}, style::PieceSprites()[11]);
    black.RotationZ = 180;
    Box(canvas, "Ring", {-400, 560}, 120, 120, style::Accent, style::Ring(120, 12));
    Box(canvas, "Dot", {400, 560}, 90, 90, style::Accent, style::Circle(90));

    // Taps are counted in the preferences.
    GameObject& tap = Box(canvas, "TapButton", {0, 260}, 600, 160, style::Accent, style::RoundedRect(600, 160, 40));
    tap.AddComponent<Outline>().EffectColor = {1, 1, 1, 0.5f};
    Label(tap, "TapText", "Tap", 64, style::AccentText).Bold = true;
    Text& count = Label(Box(canvas, "Count", {0, 100}, 900, 90, {0, 0, 0, 0}), "CountText", "", 56, style::TextPrimary);
    Ref<Text> count_ref(&count);
    auto show = [count_ref] {
        if (auto* label = count_ref.Get())
            label->text = "Taps: " + std::to_string(Prefs::GetInt("Taps"));
    };
    show();
    tap.AddComponent<Button>().AddListener([show] {
        Prefs::SetInt("Taps", Prefs::GetInt("Taps") + 1);
        show();
    });

    // A name typed into the field and stored by the save button.
    GameObject& field = Box(canvas, "NameInput", {0, -160}, 800, 130, style::SurfaceRaised, style::RoundedRect(800, 130, 24));
    Text& field_label = Label(field, "NameText", "", 56, style::TextPrimary);
    auto& input = field.AddComponent<InputField>();
    input.Placeholder = "Name";
    input.CharacterLimit = 16;
    input.TextComponent = &field_label;
    input.Accept = [](char32_t c) { return c != U'%'; };
    Ref<InputField> input_ref(&input);

    Text& stored = Label(Box(canvas, "Stored", {0, -320}, 900, 90, {0, 0, 0, 0}), "StoredText",
                         "Stored: " + Prefs::GetString("Name"), 48, style::TextMuted);
    Ref<Text> stored_ref(&stored);
    GameObject& save = Box(canvas, "SaveButton", {-220, -500}, 380, 140, style::Surface, style::RoundedRect(380, 140, 36));
    Label(save, "SaveText", "Save", 56, style::TextPrimary);
    save.AddComponent<Button>().AddListener([input_ref, stored_ref] {
        if (auto* name = input_ref.Get()) {
            Prefs::SetString("Name", name->text);
            if (auto* label = stored_ref.Get())
                label->text = "Stored: " + name->text;
        }
    });

    GameObject& buzz = Box(canvas, "BuzzButton", {220, -500}, 380, 140, style::Surface, style::RoundedRect(380, 140, 36));
    Label(buzz, "BuzzText", "Vibrate", 56, style::TextPrimary);
    buzz.AddComponent<Button>().AddListener([] { Vibrate(); });

    Label(Box(canvas, "Theme", {0, -760}, 900, 90, {0, 0, 0, 0}), "ThemeText",
          "SelectedColor " + std::to_string(Prefs::GetInt("SelectedColor")), 48, style::TextMuted);
}

}

extern "C" EMSCRIPTEN_KEEPALIVE void duo_start()
{
    duo::web::App app;
    app.Register = [](World& world) { world.RegisterScene("Check", BuildCheck); };
    app.FirstScene = [](const World&) { return std::string("Check"); };
    app.Background = style::Background;
    duo::web::Start(std::move(app));
}
