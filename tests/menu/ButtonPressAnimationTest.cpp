/*
 * Drives a button through pointer presses in a small scene and checks its scale and press count
 * over time. The fixture runs one frame after each pointer event, so a test reads the scale only
 * once the animation has had a step. The scale rests at 0.75 while held and at 1 after release,
 * and a cooldown decides whether a new press shrinks the button.
 */
#include <gtest/gtest.h>

#include "Assets/Scripts/ButtonPressAnimation.h"
#include "MenuFixture.h"
#include "Platform/Button.h"
#include "Platform/Image.h"

using namespace duochess;
using namespace duochess::test;

namespace {

void BuildButton(duo::World& world)
{
    auto& canvas = world.CreateRoot("Canvas");
    auto& button = canvas.AddChild("Button");
    button.SetSize(300, 120);
    button.Add<duo::Image>();
    button.Add<duo::Button>();
    button.Add<ButtonPressAnimation>();
}

struct Spring : SceneWorld {
    int presses = 0;
    Spring()
        : SceneWorld(BuildButton)
    {
        // The listener captures the fixture's address, so a Spring must stay where it was built.
        object().Get<duo::Button>()->AddPressListener([this] { ++presses; });
        Frames(1);
    }
    duo::SceneObject& object() { return *world.FindByName("Button"); }
    float scale() { return object().LocalScale.x; }
    void Down() { world.PointerDown({0, 0}), Frames(1); }
    void Up() { world.PointerUp({0, 0}), Frames(1); }
};

}

TEST(ButtonPressAnimation, ShrinksWhileHeldAndSpringsBack)
{
    Spring t;
    t.Down();
    EXPECT_LT(t.scale(), 1);
    EXPECT_GT(t.scale(), 0.75f);
    t.Seconds(0.3);
    EXPECT_FLOAT_EQ(t.scale(), 0.75f);
    EXPECT_FLOAT_EQ(t.object().LocalScale.y, 0.75f);
    t.Up();
    EXPECT_EQ(t.presses, 1);
    EXPECT_GT(t.scale(), 0.75f);
    t.Seconds(0.3);
    EXPECT_EQ(t.object().LocalScale, (duo::Vec3 {1, 1, 1}));

    // Once the cooldown is over the next press shrinks it again.
    t.Frames(1);
    t.Down();
    EXPECT_LT(t.scale(), 1);
    t.Up();
    EXPECT_EQ(t.presses, 2);
}

TEST(ButtonPressAnimation, AQuickSecondTapDoesNotShrinkButStillPresses)
{
    Spring t;
    t.Down();
    t.Up();
    t.Seconds(0.2);
    auto& spring = *t.object().Get<ButtonPressAnimation>();
    EXPECT_TRUE(spring.IsCoolingDown());
    t.Down();
    t.Seconds(0.1);
    // Held for 0.1 seconds within the cooldown, the button keeps its full size, yet the release
    // below still counts as a press.
    EXPECT_FLOAT_EQ(t.scale(), 1);
    t.Up();
    EXPECT_EQ(t.presses, 2);
    EXPECT_TRUE(t.world.HasDelayedCall("ResetCooldown"));
    t.Seconds(0.35);
    EXPECT_FALSE(spring.IsCoolingDown());
    EXPECT_EQ(t.object().LocalScale, (duo::Vec3 {1, 1, 1}));
}
