#include <gtest/gtest.h>

#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/TextEntry.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

// A square with a button, and on it a piece that also has a button.
void BuildSquareWithPiece(World& w)
{
    auto& canvas = w.CreateRoot("Canvas");
    auto& square = canvas.AddChild("Square");
    square.SetSize(135, 135);
    square.Add<Image>();
    square.Add<Button>();
    auto& piece = square.AddChild("Piece");
    piece.SetSize(135, 135);
    piece.Add<Image>();
    piece.Add<Button>();
    auto& picture = piece.AddChild("Sprite");
    picture.SetSize(100, 100);
    picture.Add<Image>().ReceivesPresses = false;
}

void Tap(TestWorld& t, Vec2 at)
{
    t.world.PointerDown(at);
    t.world.PointerUp(at);
    t.Frames(1);
}

// A text entry of the test's own: routing typed text and presses to it needs
// nothing but the entry's interface.
class Notepad : public TextEntry {
public:
    DUO_COMPONENT(Notepad)
    std::string Written;
    void Type(std::string_view utf8) override { Written += utf8; }
    void Backspace() override { Written += "<"; }
    void Submit() override { Written += "!"; }
    bool IsPressTarget() const override { return true; }
    unsigned PointerHandlers() const override { return HandlesTap; }
    void OnTap(const PointerEvent&) override { Focus(); }
};

class Swiper : public Component {
public:
    DUO_COMPONENT(Swiper)
    unsigned PointerHandlers() const override { return HandlesDrag; }
    void OnDragStart(const PointerEvent&) override { ++Begins; }
    void OnDragMove(const PointerEvent& e) override { LastDx = e.Position.x - e.PressPosition.x; }
    void OnDragEnd(const PointerEvent&) override { ++Ends; }
    int Begins = 0, Ends = 0;
    float LastDx = 0;
};

}

TEST(PressRouting, ThePressGoesToTheTopmostPressTarget)
{
    TestWorld t(BuildSquareWithPiece);
    int square = 0, piece = 0;
    t.world.FindByName("Square")->Get<Button>()->AddPressListener([&] { ++square; });
    t.world.FindByName("Piece")->Get<Button>()->AddPressListener([&] { ++piece; });
    Tap(t, {10, 10});
    EXPECT_EQ(piece, 1);
    EXPECT_EQ(square, 0);
}

TEST(PressRouting, AnImageThatIsNoPressTargetLetsThePressThrough)
{
    TestWorld t(BuildSquareWithPiece);
    int square = 0, piece = 0;
    t.world.FindByName("Square")->Get<Button>()->AddPressListener([&] { ++square; });
    t.world.FindByName("Piece")->Get<Button>()->AddPressListener([&] { ++piece; });
    t.world.FindByName("Piece")->Get<Image>()->ReceivesPresses = false;
    Tap(t, {10, 10});
    EXPECT_EQ(piece, 0);
    EXPECT_EQ(square, 1);
}

TEST(PressRouting, ADisabledButtonStillCatchesThePressButDoesNothing)
{
    TestWorld t(BuildSquareWithPiece);
    int square = 0, piece = 0;
    t.world.FindByName("Square")->Get<Button>()->AddPressListener([&] { ++square; });
    t.world.FindByName("Piece")->Get<Button>()->AddPressListener([&] { ++piece; });
    t.world.FindByName("Piece")->Get<Button>()->Enabled = false;
    Tap(t, {10, 10});
    EXPECT_EQ(piece + square, 0);
}

TEST(PressRouting, InactiveObjectsAndPointsOutsideGetNoPress)
{
    TestWorld t(BuildSquareWithPiece);
    int square = 0;
    t.world.FindByName("Square")->Get<Button>()->AddPressListener([&] { ++square; });
    Tap(t, {70, 0});
    EXPECT_EQ(square, 0);
    t.world.FindByName("Piece")->SetShown(false);
    Tap(t, {10, 10});
    EXPECT_EQ(square, 1);
}

TEST(PressRouting, AReleaseAwayFromThePressedButtonIsNoTap)
{
    TestWorld t(BuildSquareWithPiece);
    int piece = 0;
    t.world.FindByName("Piece")->Get<Button>()->AddPressListener([&] { ++piece; });
    t.world.PointerDown({10, 10});
    t.world.PointerUp({500, 500});
    t.Frames(1);
    EXPECT_EQ(piece, 0);
}

TEST(PressRouting, DraggingAnAncestorCancelsTheButtonsTap)
{
    TestWorld t([](World& w) {
        BuildSquareWithPiece(w);
        w.FindByName("Canvas")->Add<Swiper>();
    });
    int piece = 0;
    t.world.FindByName("Piece")->Get<Button>()->AddPressListener([&] { ++piece; });
    auto* swiper = t.world.FindInScene<Swiper>();
    t.world.PointerDown({0, 0});
    t.world.PointerMove({-5, 0}); // under the threshold: still a press
    t.world.PointerMove({-60, 0});
    t.world.PointerUp({-60, 0});
    t.Frames(1);
    EXPECT_EQ(piece, 0);
    EXPECT_EQ(swiper->Begins, 1);
    EXPECT_EQ(swiper->Ends, 1);
    EXPECT_EQ(swiper->LastDx, -60);
}

TEST(InputField, TypedTextGoesToTheFocusedFieldAsAcceptAllows)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& field = canvas.AddChild("Name");
        field.SetSize(600, 100);
        field.Add<Image>();
        auto& input = field.Add<InputField>();
        input.MaxLength = 5;
        input.Accept = [](char32_t c) { return c != U'%'; };
    });
    auto* input = t.world.FindInScene<InputField>();
    t.world.TypeText("ignored");
    t.Frames(1);
    EXPECT_EQ(input->Text, "");

    Tap(t, {0, 0});
    EXPECT_TRUE(input->IsFocused());
    EXPECT_EQ(t.world.FocusedField(), input);
    t.world.TypeText("a%b\x01\xc3\xa9xyz");
    t.Frames(1);
    EXPECT_EQ(input->Text, "ab\xc3\xa9xy");
    t.world.Backspace();
    t.Frames(1);
    EXPECT_EQ(input->Text, "ab\xc3\xa9x");

    Tap(t, {0, 800}); // a press elsewhere ends the editing
    EXPECT_FALSE(input->IsFocused());
}

TEST(TextEntry, TypingReachesOnlyTheFocusedEntryUntilAPressLandsElsewhere)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        for (float y : {0.0f, 500.0f}) {
            auto& pad = canvas.AddChild("Pad");
            pad.SetSize(200, 200);
            pad.LocalPosition = {0, y, 0};
            pad.Add<Notepad>();
        }
    });
    auto pads = t.world.FindAllInScene<Notepad>();
    ASSERT_EQ(pads.size(), 2u);
    Notepad& first = *pads[0];
    Notepad& second = *pads[1];
    t.world.TypeText("lost");
    t.Frames(1);
    EXPECT_EQ(first.Written + second.Written, "");

    first.Focus();
    EXPECT_EQ(t.world.FocusedField(), nullptr); // focused, but no text field
    t.world.TypeText("ab");
    t.world.Backspace();
    t.world.Enter();
    t.Frames(1);
    EXPECT_EQ(first.Written, "ab<!");
    EXPECT_EQ(second.Written, "");

    Tap(t, {0, 500});
    EXPECT_TRUE(second.IsFocused());
    EXPECT_FALSE(first.IsFocused());
    t.world.PointerDown({0, 500}); // a press on the focused entry keeps it
    t.Frames(1);
    EXPECT_TRUE(second.IsFocused());
    t.world.PointerUp({0, 500});
    t.world.PointerDown({0, -800}); // a press anywhere else ends its editing
    t.Frames(1);
    EXPECT_FALSE(second.IsFocused());
}
