#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

constexpr double Frame = 1.0 / 60.0;

// Frames until the world says it is at rest, at most `limit`; -1 when it
// never does.
int FramesToRest(TestWorld& t, int limit = 30, double dt = Frame)
{
    for (int i = 1; i <= limit; ++i) {
        t.world.RunFrame(dt);
        if (t.world.IsAtRest())
            return i;
    }
    return -1;
}

// Notes in a frame update that it was asked to act, and acts at the next
// fixed step (a king's watch works so): nothing of the note shows until then.
class Latch : public Component {
public:
    DUO_COMPONENT(Latch)
    bool Asked = false;
    bool Acted = false;
    Routine Ask()
    {
        co_await NextFrame();
        Asked = true;
    }
    void OnFrame() override
    {
        if (Asked && !m_noted && !Acted)
            m_noted = true;
    }
    void OnFixedStep() override
    {
        if (m_noted && !Acted) {
            Acted = true;
            Vibrate();
        }
    }

private:
    bool m_noted = false;
};

class Timed : public Component {
public:
    DUO_COMPONENT(Timed)
    int Done = 0;
    Routine Real(double s)
    {
        co_await WaitRealSeconds(s);
        ++Done;
    }
    Routine Game(double s)
    {
        co_await WaitGameSeconds(s);
        ++Done;
    }
    Routine Every()
    {
        for (;;)
            co_await NextFrame();
    }
    Routine Until(const bool* flag)
    {
        co_await WaitFor([flag] { return *flag; });
        ++Done;
    }
};

void Build(World& w)
{
    SceneObject& canvas = w.CreateRoot("Canvas");
    canvas.AddChild("Piece").Add<Latch>();
    canvas.AddChild("Clock").Add<Timed>();
    canvas.AddChild("Hidden").Add<Timed>();
}

}

TEST(Rest, ComesAfterAFewQuietFramesAndStays)
{
    TestWorld t(Build);
    int frames = FramesToRest(t);
    // The first frame starts the components; the quiet ones after it need
    // fixed steps among them.
    EXPECT_GE(frames, 1 + World::RestFrames);
    EXPECT_LE(frames, 1 + World::RestFrames + 2);
    for (int i = 0; i < 20; ++i) {
        t.world.RunFrame(Frame);
        EXPECT_TRUE(t.world.IsAtRest());
    }
    EXPECT_TRUE(std::isinf(t.world.SecondsUntilDue()));
}

TEST(Rest, HeldOffWhileAnythingRunsOrWaits)
{
    struct Case {
        const char* what;
        std::function<void(TestWorld&)> begin;
        std::function<void(TestWorld&)> end;
        bool lasts = true;
    };
    bool flag = false;
    Case cases[] = {
        {"a tween", [](TestWorld& t) { TweenLocalMove(*t.world.FindByName("Piece"), {100, 0, 0}, 0.5f); },
         [](TestWorld&) {}},
        {"a routine resumed every frame",
         [](TestWorld& t) { t.world.StartRoutine(*t.world.FindInScene<Timed>(), t.world.FindInScene<Timed>()->Every()); },
         [](TestWorld& t) { t.world.FindByName("Clock")->SetShown(false); }},
        {"a held press", [](TestWorld& t) { t.world.PointerDown({0, 0}); }, [](TestWorld& t) { t.world.PointerUp({0, 0}); }},
        {"a scene asked for", [](TestWorld& t) { t.world.OpenScene("Test"); }, [](TestWorld&) {}, false},
        {"a condition that comes true", [&flag](TestWorld& t) {
             flag = false;
             t.world.StartRoutine(*t.world.FindInScene<Timed>(), t.world.FindInScene<Timed>()->Until(&flag));
         },
         [&flag](TestWorld&) { flag = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld t(Build);
        ASSERT_GT(FramesToRest(t), 0);
        c.begin(t);
        EXPECT_FALSE(t.world.IsAtRest());
        if (c.lasts) {
            t.Frames(10);
            EXPECT_FALSE(t.world.IsAtRest());
        }
        c.end(t);
        EXPECT_GT(FramesToRest(t, 60), 0);
    }
}

TEST(Rest, APictureThatChangedCountsAsAFrameThatDid)
{
    TestWorld t(Build);
    ASSERT_GT(FramesToRest(t), 0);
    t.world.NotePictureChanged();
    EXPECT_FALSE(t.world.IsAtRest());
    EXPECT_GE(FramesToRest(t), World::RestFrames);
}

// Whatever frame the note falls in (with or without a fixed step in it, at
// 60 frames a second and 50 fixed steps), rest is not said before it is acted on.
TEST(Rest, NotSaidBeforeWhatAHandlerNotedIsActedOn)
{
    for (double dt : {Frame, 1.0 / 144, 1.0 / 30, 0.05}) {
        for (int phase = 0; phase < 6; ++phase) {
            SCOPED_TRACE(testing::Message() << "frame " << dt << " s, asked after " << phase << " frames");
            TestWorld t(Build);
            ASSERT_GT(FramesToRest(t, 30, dt), 0);
            t.Frames(phase, dt);
            Latch* latch = t.world.FindInScene<Latch>();
            t.world.StartRoutine(*latch, latch->Ask());
            int vibrations = t.world.Vibrations();
            ASSERT_GT(FramesToRest(t, 30, dt), 0);
            EXPECT_TRUE(latch->Acted);
            EXPECT_EQ(t.world.Vibrations(), vibrations + 1);
        }
    }
}

TEST(Rest, TimeAtRestPassesUpToTheNextDueWaitOnly)
{
    TestWorld t(Build);
    Timed* clock = t.world.FindByName("Clock")->Get<Timed>();
    Timed* hidden = t.world.FindByName("Hidden")->Get<Timed>();
    t.world.GameClock().GameSpeed = 0.5f;
    t.world.StartRoutine(*clock, clock->Real(8));
    t.world.StartRoutine(*clock, clock->Game(1)); // two real seconds at half speed
    t.world.StartRoutine(*hidden, hidden->Real(0.5));
    t.world.FindByName("Hidden")->SetShown(false);
    EXPECT_EQ(t.world.PassTimeAtRest(1), 0) << "not at rest yet";
    int frames = FramesToRest(t);
    ASSERT_GT(frames, 0);
    double rested_at = t.world.GameClock().RealTime;
    // The hidden object's wait is not resumed, so it is not waited for.
    EXPECT_NEAR(t.world.SecondsUntilDue(), 2 - rested_at, 1e-9);

    // A long sleep lets time pass only up to the game-time wait.
    EXPECT_NEAR(t.world.PassTimeAtRest(100), 2 - rested_at, 1e-9);
    EXPECT_EQ(t.world.SecondsUntilDue(), 0);
    EXPECT_EQ(clock->Done, 0);
    t.world.RunFrame(Frame);
    EXPECT_EQ(clock->Done, 1);
    EXPECT_FALSE(t.world.IsAtRest());

    ASSERT_GT(FramesToRest(t), 0);
    double left = t.world.SecondsUntilDue();
    EXPECT_NEAR(left, 8 - t.world.GameClock().RealTime, 1e-9);
    // Woken early (by input, say): the time slept passes, the wait stays.
    EXPECT_NEAR(t.world.PassTimeAtRest(left / 2), left / 2, 1e-9);
    t.world.RunFrame(Frame);
    EXPECT_EQ(clock->Done, 1);
    t.world.PassTimeAtRest(100);
    t.world.RunFrame(Frame);
    EXPECT_EQ(clock->Done, 2);
    EXPECT_EQ(hidden->Done, 0);
}

TEST(Rest, DelayedCallIsWaitedFor)
{
    TestWorld t(Build);
    Timed* clock = t.world.FindInScene<Timed>();
    int called = 0;
    t.world.CallAfter(*clock, 3, [&called] { ++called; }, "Later");
    ASSERT_GT(FramesToRest(t), 0);
    EXPECT_NEAR(t.world.SecondsUntilDue(), 3 - t.world.GameClock().GameTime, 1e-9);
    t.world.PassTimeAtRest(60);
    t.world.RunFrame(Frame);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(std::isinf(t.world.SecondsUntilDue()));
}

// A minimised window or a tab put away: game time stands still, so a delayed
// call in game time is not due and does not run, however long the sleep;
// real-time waits still come due. Shown again, the call keeps its time left.
TEST(Rest, WhileHiddenGameTimeWaitsAreNotDue)
{
    TestWorld t(Build);
    Timed* clock = t.world.FindInScene<Timed>();
    int called = 0;
    t.world.CallAfter(*clock, 3, [&called] { ++called; }, "Later");
    t.world.StartRoutine(*clock, clock->Real(5));
    ASSERT_GT(FramesToRest(t), 0);
    double game_time = t.world.GameClock().GameTime;
    t.world.SetHidden(true);
    EXPECT_NEAR(t.world.SecondsUntilDue(), 5 - t.world.GameClock().RealTime, 1e-9);
    t.world.PassTimeAtRest(100);
    t.world.RunFrame(Frame);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(clock->Done, 1);
    EXPECT_EQ(t.world.GameClock().GameTime, game_time);

    t.world.SetHidden(false);
    ASSERT_GT(FramesToRest(t), 0);
    EXPECT_NEAR(t.world.SecondsUntilDue(), 3 - t.world.GameClock().GameTime, 1e-9);
    t.world.PassTimeAtRest(100);
    t.world.RunFrame(Frame);
    EXPECT_EQ(called, 1);
}
