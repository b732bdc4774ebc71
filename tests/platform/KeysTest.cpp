#include <sstream>

#include <gtest/gtest.h>

#include "Platform/Button.h"
#include "Platform/FocusRing.h"
#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/KeyPress.h"
#include "Platform/Runner.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

// Writes the keys it hears into the journal, and takes those it is told to.
class KeyListener : public Component {
public:
    DUO_COMPONENT(KeyListener)
    std::string Tag;
    bool Takes = false;
    bool OnKey(const KeyPress& key) override
    {
        Journal().push_back(Tag + ":" + key.Text());
        return Takes;
    }
};

SceneObject& AddButton(SceneObject& parent, const std::string& name, Vec2 at, int* presses)
{
    auto& object = parent.AddChild(name);
    object.SetSize(100, 100);
    object.SetAnchoredPosition(at);
    object.Add<Image>();
    auto& button = object.Add<Button>();
    if (presses)
        button.AddPressListener([presses] { ++*presses; });
    return object;
}

KeyPress Key(const char* text) { return *KeyPress::Read(text); }

}

TEST(KeyPress, ReadsTheNamesItWrites)
{
    struct Case {
        const char* Text;
        const char* Written; // none: not a key
    };
    const Case cases[] = {
        {"left", "left"},
        {"ENTER", "enter"},
        {"esc", "escape"},
        {"Ctrl+Z", "ctrl+z"},
        {"shift+ctrl+tab", "ctrl+shift+tab"},
        {"alt+7", "alt+7"},
        {"q", "q"},
        {"space", "space"},
        {"", nullptr},
        {"ctrl+", nullptr},
        {"+", nullptr},
        {"ctrl++", nullptr},
        {"hyper+z", nullptr},
        {"f5", nullptr},
        {"zz", nullptr},
        {"é", nullptr},
    };
    for (const Case& c : cases) {
        auto key = KeyPress::Read(c.Text);
        if (!c.Written) {
            EXPECT_FALSE(key) << c.Text;
            continue;
        }
        ASSERT_TRUE(key) << c.Text;
        EXPECT_EQ(key->Text(), c.Written);
        EXPECT_EQ(KeyPress::Read(key->Text()), key) << c.Text;
    }
}

TEST(KeyRouting, TheTopmostListenerHearsAKeyFirstAndOneThatTakesItEndsIt)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.Add<KeyListener>().Tag = "canvas";
        auto& board = canvas.AddChild("Board");
        board.Add<KeyListener>().Tag = "board";
        auto& panel = canvas.AddChild("Panel");
        auto& listener = panel.Add<KeyListener>();
        listener.Tag = "panel";
        listener.Takes = true;
    });
    t.Frames(1);
    Journal().clear();
    t.world.KeyDown(Key("q"));
    t.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"panel:q"}));

    // A hidden panel hears nothing; the key goes on down to the canvas.
    t.world.FindByName("Panel")->SetShown(false);
    Journal().clear();
    t.world.KeyDown(Key("ctrl+z"));
    t.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"board:ctrl+z", "canvas:ctrl+z"}));
}

TEST(KeyRouting, WhileTextIsTypedTheKeysAreTheFields)
{
    InputField* field = nullptr;
    TestWorld t([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        canvas.Add<KeyListener>().Tag = "game";
        auto& object = canvas.AddChild("Name");
        object.SetSize(600, 100);
        object.Add<Image>();
        field = &object.Add<InputField>();
    });
    t.Frames(1);
    field->Focus();
    field->Text = "Ab";
    Journal().clear();
    for (const char* key : {"q", "left", "space", "backspace"})
        t.world.KeyDown(Key(key));
    t.Frames(1);
    EXPECT_EQ(field->Text, "A");
    EXPECT_TRUE(Journal().empty());
    t.world.KeyDown(Key("escape"));
    t.world.KeyDown(Key("q"));
    t.Frames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Journal(), (std::vector<std::string> {"game:q"}));
}

TEST(KeyFocus, TabWalksTheButtonsAPressReachesAndEnterPressesTheOneFocused)
{
    int presses[4] = {0, 0, 0, 0};
    TestWorld t([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        AddButton(canvas, "First", {-300, 0}, &presses[0]);
        AddButton(canvas, "Off", {-100, 0}, &presses[1]).Get<Button>()->Enabled = false;
        AddButton(canvas, "Square", {100, 0}, nullptr).Get<Button>()->InTabWalk = false;
        AddButton(canvas, "Covered", {300, 0}, &presses[2]);
        AddButton(canvas, "Last", {0, -300}, &presses[3]);
        AddButton(canvas, "Aside", {2000, 0}, nullptr);
        auto& cover = canvas.AddChild("Cover");
        cover.SetSize(120, 120);
        cover.SetAnchoredPosition({300, 0});
        cover.Add<Image>();
    });
    t.Frames(1);
    auto names = [&] {
        std::vector<std::string> out;
        for (SceneObject* object : t.world.Input().TabWalk())
            out.push_back(object->Name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string> {"First", "Last"}));

    auto focus = [&] {
        SceneObject* object = t.world.Input().KeyFocus();
        return object ? object->Name : std::string("none");
    };
    std::vector<std::string> walked;
    for (const char* key : {"tab", "tab", "tab", "shift+tab"}) {
        t.world.KeyDown(Key(key));
        t.Frames(1);
        walked.push_back(focus());
    }
    EXPECT_EQ(walked, (std::vector<std::string> {"First", "Last", "First", "Last"}));

    // Each key's press lifts as the next frame begins; the second key waits
    // for the first one's.
    t.world.KeyDown(Key("enter"));
    t.world.KeyDown(Key("space"));
    t.Frames(1);
    EXPECT_EQ(presses[3], 0);
    EXPECT_TRUE(t.world.Input().IsPointerHeld());
    t.Frames(2);
    EXPECT_EQ(presses[3], 2);
    EXPECT_EQ(focus(), "Last");

    // A key's focus on a covered button presses nothing: the cover takes it.
    t.world.Input().SetKeyFocus(t.world.FindByName("Covered"));
    t.world.KeyDown(Key("enter"));
    t.Frames(2);
    EXPECT_EQ(presses[2], 0);

    t.world.KeyDown(Key("escape"));
    t.Frames(1);
    EXPECT_EQ(focus(), "none");

    // The pointer takes over from the keys.
    t.world.KeyDown(Key("tab"));
    t.Frames(1);
    t.world.PointerDown({0, 500});
    t.world.PointerUp({0, 500});
    t.Frames(1);
    EXPECT_EQ(focus(), "none");
}

TEST(KeyFocus, AKeysTapWaitsForNoFingerAndTheFrameFollowsTheFocus)
{
    int presses = 0;
    TestWorld t([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& band = canvas.AddChild("Band");
        band.SetAnchoredPosition({0, 700});
        band.RotationZ = 180;
        AddButton(band, "Turned", {100, 0}, &presses);
        auto& ring = canvas.AddChild("Ring");
        ring.Add<FocusRing>().Margin = 10;
        for (const char* edge : {"Top", "Bottom", "Left", "Right"})
            ring.AddChild(edge).Add<Image>().ReceivesPresses = false;
    });
    t.Frames(1);
    SceneObject& turned = *t.world.FindByName("Turned");
    SceneObject& ring = *t.world.FindByName("Ring");
    EXPECT_FALSE(ring.FindChild("Top")->IsShownLocally());

    t.world.Input().SetKeyFocus(&turned);
    t.Frames(1);
    Vec3 at = ring.Position();
    EXPECT_NEAR(at.x, -100, 1e-3);
    EXPECT_NEAR(at.y, 700, 1e-3);
    EXPECT_NEAR(std::abs(ring.RotationZ), 180, 1e-3);
    EXPECT_EQ(ring.Width, 120);
    EXPECT_TRUE(ring.FindChild("Top")->IsShownLocally());
    EXPECT_NEAR(ring.FindChild("Top")->LocalPosition.y, (120 - 8) / 2.0f, 1e-3);

    // A finger on the screen holds the one pointer: the key's tap waits.
    t.world.PointerDown({0, -500});
    t.Frames(1);
    EXPECT_FALSE(t.world.Input().TapObject(turned));
    t.world.PointerUp({0, -500});
    t.Frames(1);
    EXPECT_TRUE(t.world.Input().TapObject(turned));
    t.Frames(1);
    EXPECT_EQ(presses, 1);

    turned.SetShown(false);
    t.Frames(1);
    EXPECT_FALSE(ring.FindChild("Top")->IsShownLocally());
}

TEST(Runner, NamesListWhatTakesPressesWithPathsPressTakes)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& board = canvas.AddChild("Board");
        for (int i = 0; i < 3; ++i)
            AddButton(board, "Square" + std::to_string(i), {-300 + 120.0f * static_cast<float>(i), 0}, nullptr);
        for (int i = 0; i < 2; ++i) {
            auto& slot = canvas.AddChild("Slot" + std::to_string(i));
            slot.SetAnchoredPosition({-200 + 400.0f * static_cast<float>(i), -400});
            AddButton(slot, "Play", {0, 0}, nullptr);
        }
        AddButton(canvas, "PlayButton", {0, 400}, nullptr);
        AddButton(canvas, "Off", {0, 600}, nullptr).Get<Button>()->Enabled = false;
        AddButton(canvas, "Hidden", {0, 800}, nullptr).SetShown(false);
        AddButton(canvas, "Aside", {1500, 0}, nullptr);
    });
    t.Frames(1);
    std::ostringstream out;
    Runner runner(t.world, out);
    runner.RunStep("names");
    EXPECT_EQ(out.str(),
        "name Board/Square0\nname Board/Square1\nname Board/Square2\n"
        "name Slot0/Play\nname Slot1/Play\nname PlayButton\n");
    // Every listed path is one the runner presses.
    std::istringstream lines(out.str());
    for (std::string word, path; lines >> word >> path;)
        EXPECT_NO_THROW(runner.RunStep("press " + path)) << path;
    EXPECT_THROW(runner.RunStep("names now"), RunnerError);
}

TEST(Runner, TheKeyStepSendsOneKey)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").Add<KeyListener>().Tag = "game"; });
    t.Frames(1);
    std::ostringstream out;
    Runner runner(t.world, out);
    Journal().clear();
    runner.RunScript("key left; key Ctrl+Z; key q");
    EXPECT_EQ(Journal(), (std::vector<std::string> {"game:left", "game:ctrl+z", "game:q"}));
    for (const char* step : {"key", "key f5", "key left right", "key ctrl+"})
        EXPECT_THROW(runner.RunStep(step), RunnerError) << step;
}
