#include <gtest/gtest.h>

#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

class Waiter : public Component {
public:
    DUO_COMPONENT(Waiter)
    bool Flag = false;
    int ResumedAtFrame = -1;
    int Steps = 0;

    Routine UntilFlag()
    {
        ++Steps;
        co_await WaitFor([this] { return Flag; });
        ResumedAtFrame = static_cast<int>(World::Current()->GameClock().Frame);
        ++Steps;
    }
    Routine Seconds(double s, bool real)
    {
        if (real)
            co_await WaitRealSeconds(s);
        else
            co_await WaitGameSeconds(s);
        ResumedAtFrame = static_cast<int>(World::Current()->GameClock().Frame);
    }
};

// Starts many routines from inside a routine, while the routines run.
class Spawner : public Component {
public:
    DUO_COMPONENT(Spawner)
    int Started = 0;
    int Finished = 0;

    Routine Parent()
    {
        co_await NextFrame();
        for (int i = 0; i < 64; ++i)
            StartRoutine(Child());
        co_await NextFrame();
        ++Finished;
    }
    Routine Child()
    {
        ++Started;
        co_await NextFrame();
        ++Finished;
    }
};

Waiter& Make(World& w) { return w.CreateRoot("Canvas").AddChild("Waiter").Add<Waiter>(); }

}

TEST(Routine, RunsAtOnceUpToItsFirstWait)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    waiter->StartRoutine(waiter->UntilFlag());
    EXPECT_EQ(waiter->Steps, 1);
    EXPECT_EQ(t.world.RoutineCount(), 1);
}

TEST(Routine, ConditionAlreadyTrueGoesOnWithoutWaiting)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    waiter->Flag = true;
    waiter->StartRoutine(waiter->UntilFlag());
    EXPECT_EQ(waiter->Steps, 2);
    t.Frames(1);
    EXPECT_EQ(t.world.RoutineCount(), 0);
}

TEST(Routine, ResumesInTheFirstFrameTheConditionHolds)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    waiter->StartRoutine(waiter->UntilFlag());
    t.Frames(5);
    EXPECT_EQ(waiter->Steps, 1);
    waiter->Flag = true;
    long frame = t.world.GameClock().Frame;
    t.Frames(1);
    EXPECT_EQ(waiter->ResumedAtFrame, frame + 1);
    EXPECT_EQ(waiter->Steps, 2);
}

TEST(Routine, OneStartedWhileRoutinesRunWaitsForTheNextFrame)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").Add<Spawner>(); });
    auto* spawner = t.world.FindInScene<Spawner>();
    spawner->StartRoutine(spawner->Parent());
    t.Frames(1);
    EXPECT_EQ(spawner->Started, 64);
    EXPECT_EQ(spawner->Finished, 0);
    EXPECT_EQ(t.world.RoutineCount(), 65);
    t.Frames(1);
    EXPECT_EQ(spawner->Finished, 65);
    EXPECT_EQ(t.world.RoutineCount(), 0);
}

TEST(Routine, NeverResumesAfterItsObjectIsDestroyed)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    waiter->StartRoutine(waiter->UntilFlag());
    waiter->Flag = true;
    t.world.Destroy(&waiter->Owner());
    // The memory is still there until the frame ends; the routine must not run.
    t.Frames(1);
    EXPECT_EQ(t.world.RoutineCount(), 0);
    EXPECT_EQ(t.world.FindInScene<Waiter>(), nullptr);
}

TEST(Routine, WaitsForGameAndRealSeconds)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    waiter->StartRoutine(waiter->Seconds(0.25, false));
    t.Frames(14); // 14/60 s < 0.25 s
    EXPECT_EQ(waiter->ResumedAtFrame, -1);
    t.Frames(1); // exactly 0.25 s
    EXPECT_EQ(waiter->ResumedAtFrame, 15);

    // Real time runs on when game time is slowed down.
    waiter->ResumedAtFrame = -1;
    t.world.GameClock().GameSpeed = 0;
    waiter->StartRoutine(waiter->Seconds(0.5, true));
    t.Frames(30);
    EXPECT_EQ(waiter->ResumedAtFrame, 45);
}

TEST(Routine, DelayedCallRunsOnceAfterItsDelayUnlessTheOwnerIsGone)
{
    TestWorld t([](World& w) { Make(w); });
    auto* waiter = t.world.FindInScene<Waiter>();
    int calls = 0;
    waiter->CallAfter(0.25f, [&] { ++calls; }, "Count");
    EXPECT_TRUE(t.world.HasDelayedCall("Count"));
    t.Frames(14);
    EXPECT_EQ(calls, 0);
    t.Frames(1);
    EXPECT_EQ(calls, 1);
    t.Frames(30);
    EXPECT_EQ(calls, 1);

    waiter->CallAfter(0.1f, [&] { ++calls; }, "Count");
    t.world.Destroy(&waiter->Owner());
    t.Frames(30);
    EXPECT_EQ(calls, 1);
}
