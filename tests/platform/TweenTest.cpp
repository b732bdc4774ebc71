#include <gtest/gtest.h>

#include "Platform/Ease.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

TEST(Tween, EndsExactlyOnItsTarget)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").AddChild("Piece"); });
    SceneObject& piece = *t.world.FindByName("Piece");
    struct Case {
        TweenProperty property;
        Ease ease;
        float duration;
    };
    for (Case c : {Case {TweenProperty::LocalPosition, Ease::Linear, 0.25f}, Case {TweenProperty::LocalScale, Ease::OutQuint, 0.3f},
             Case {TweenProperty::Position, Ease::InQuad, 0.1f}, Case {TweenProperty::LocalPosition, Ease::OutQuad, 0.5f}}) {
        Vec3 target {-472.5f, 337.5f, 0};
        t.world.StartTween(piece, c.property, target, c.duration, c.ease);
        int frames_needed = static_cast<int>(std::ceil(c.duration * 60 - 1e-4));
        t.Frames(frames_needed - 1);
        Vec3 now = c.property == TweenProperty::LocalScale ? piece.LocalScale : piece.LocalPosition;
        EXPECT_FALSE(now == target);
        t.Frames(1);
        now = c.property == TweenProperty::LocalScale ? piece.LocalScale : piece.LocalPosition;
        EXPECT_EQ(now, target);
        EXPECT_EQ(t.world.TweenCount(), 0);
        piece.LocalScale = {1, 1, 1};
        piece.LocalPosition = {};
    }
}

TEST(Tween, ANewTweenOfTheSamePropertyReplacesTheOld)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").AddChild("Button"); });
    SceneObject& button = *t.world.FindByName("Button");
    TweenLocalScale(button, {0.75f, 0.75f, 0.75f}, 0.3f, Ease::OutQuint);
    t.Frames(3);
    TweenLocalScale(button, {1, 1, 1}, 0.3f, Ease::OutQuint);
    EXPECT_EQ(t.world.TweenCount(), 1);
    t.Frames(18);
    EXPECT_EQ(button.LocalScale, (Vec3 {1, 1, 1}));
}

TEST(Tween, CurvesStartAtZeroEndAtOneAndHaveTheirShape)
{
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutQuint, Ease::SmoothStep}) {
        EXPECT_EQ(Evaluate(e, 0), 0);
        EXPECT_EQ(Evaluate(e, 1), 1);
    }
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuint, 0.3f), Evaluate(Ease::OutQuad, 0.3f));
}

TEST(Tween, DiesWithItsObject)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").AddChild("Piece"); });
    TweenLocalMove(*t.world.FindByName("Piece"), {100, 0, 0}, 0.25f);
    t.world.Destroy(t.world.FindByName("Piece"));
    t.Frames(2);
    EXPECT_EQ(t.world.TweenCount(), 0);
}
