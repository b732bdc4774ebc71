/*
 * Checks when the world calls its components' hooks, and in what order, by having them append
 * words to a shared Journal that the tests compare with exact lists. A TestWorld builds a small
 * scene from a function, and Frames then advances it by a number of frames. Creation entries can
 * appear before the first frame, so tests that care about a single frame clear the Journal first.
 * The cases cover phases within a frame, changes to the tree during it, tweens, fixed steps and
 * hidden objects.
 */
#include <gtest/gtest.h>

#include "Platform/Ease.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

class Recorder : public Component {
public:
    DUO_COMPONENT(Recorder)
    void OnCreate() override
    {
        Journal().push_back("create");
        // The routine runs at once up to its first co_await, so "routine begins" is logged during
        // creation.
        StartRoutine(Watch());
    }
    void OnStart() override { Journal().push_back("start"); }
    void OnFixedStep() override { Journal().push_back("fixed"); }
    void OnFrame() override
    {
        Journal().push_back("frame");
        // The flag limits the delayed call and the tween to the first frame, so the second frame's
        // journal shows the repeating phases alone.
        if (!m_called) {
            m_called = true;
            CallAfter(0, [] { Journal().push_back("delayed call"); }, "Later");
            TweenLocalMove(Owner(), {1, 0, 0}, 0.0f);
        }
    }
    Routine Watch()
    {
        Journal().push_back("routine begins");
        for (;;) {
            co_await NextFrame();
            Journal().push_back("routine");
        }
    }

private:
    bool m_called = false;
};

class TweenWatcher : public Component {
public:
    DUO_COMPONENT(TweenWatcher)
    Ref<SceneObject> Watched;
    void OnFrame() override
    {
        // The tween ends exactly on 1, so comparing for equality works; m_seen keeps the entry to
        // one however many frames follow.
        if (Watched && Watched->LocalPosition.x == 1 && !m_seen) {
            m_seen = true;
            Journal().push_back("tween seen in frame update");
        }
    }

private:
    bool m_seen = false;
};

// At its update, once told to, hides the object after it, destroys the one
// after that and adds a new one.
class Changer : public Component {
public:
    DUO_COMPONENT(Changer)
    bool Act = false;
    void OnFrame() override
    {
        // exchange reads and clears the flag in one step, so the change happens in a single frame.
        if (!std::exchange(Act, false))
            return;
        SceneObject& parent = *Owner().Parent();
        parent.Child(1)->SetShown(false);
        // Hiding a child does not take it out of the list, so index 2 still means the object after
        // the hidden one.
        Destroy(parent.Child(2));
        parent.AddChild("D").Add<Probe>().Tag = "d";
    }
};

std::vector<std::string> HooksBesidesFixedSteps()
{
    std::vector<std::string> hooks;
    // How many fixed steps fall in a frame depends on the time saved up, so they are dropped to
    // keep the lists exact. Clearing the Journal makes each call cover just what happened since
    // the last.
    for (auto& entry : Journal())
        if (!entry.ends_with(":fixed"))
            hooks.push_back(entry);
    Journal().clear();
    return hooks;
}

}

TEST(FrameOrder, ChangesToTheTreeTakeEffectWithinThePhase)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        root.AddChild("A").Add<Changer>();
        root.AddChild("B").Add<Probe>().Tag = "b";
        root.AddChild("C").Add<Probe>().Tag = "c";
    });
    t.Frames(2);
    Journal().clear();
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"b:frame", "c:frame"}));

    SceneObject& canvas = *t.world.FindByName("Canvas");
    // A comes first in the tree, so its change lands before B and C have had their update in that
    // frame.
    canvas.Child(0)->Get<Changer>()->Act = true;
    // The new probe wakes as it is added, before its tag is set, and gets
    // nothing more in the frame it was added in.
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"probe:create"}));
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"d:start", "d:frame"}));

    canvas.Child(1)->SetShown(true);
    canvas.Child(2)->MakeFirstChild();
    t.Frames(1);
    // C is gone, so index 2 was D, now moved to the front. B had already started and gets no
    // second start.
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"d:frame", "b:frame"}));
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").Add<Recorder>(); });
    EXPECT_EQ(Journal(), (std::vector<std::string> {"create", "routine begins"}));
    Journal().clear();

    // 0.025 s: one fixed step, which a component gets only once it has started.
    t.Frames(1, 0.025);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"start", "frame", "routine", "delayed call"}));
    Journal().clear();

    // The first frame left 0.025 - 0.02 = 0.005 s over; with 0.025 s more that makes 0.03 s,
    // enough for one step.
    t.Frames(1, 0.025);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"fixed", "frame", "routine"}));
}

TEST(FrameOrder, TweensAdvanceAfterFrameUpdatesAndBeforeTheNextFrame)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        root.Add<Recorder>();
        root.Add<TweenWatcher>().Watched = &root;
    });
    t.Frames(1);
    EXPECT_EQ(t.world.FindByName("Canvas")->LocalPosition.x, 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tween seen in frame update"), 0);
    t.Frames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tween seen in frame update"), 1);
}

TEST(FrameOrder, FixedStepsFollowGameTimeWithAnAccumulator)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").Add<Probe>(); });
    t.Frames(1); // start
    Journal().clear();
    t.Frames(60); // one second at 60 frames a second: 50 fixed steps of 0.02 s
    // The start frame's 1/60 s is shorter than a step and carries over. In all 61/60 s, about
    // 1.017 s, hold 50 whole steps.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe:fixed"), 50);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe:frame"), 60);
}

TEST(FrameOrder, InactiveObjectsGetNoHooks)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        auto& hidden = root.AddChild("Hidden");
        hidden.Add<Probe>().Tag = "hidden";
        hidden.SetShown(false);
    });
    t.Frames(10);
    EXPECT_TRUE(Journal().empty());

    EXPECT_EQ(t.world.FindByName("Hidden"), nullptr);
    std::vector<SceneObject*> all;
    t.world.FindAllByName("Hidden", all, true);
    ASSERT_EQ(all.size(), 1u);
    all[0]->SetShown(true);
    // Showing the object wakes its probe at once, without waiting for a frame. Its tag was set
    // long before, so the entry carries it.
    EXPECT_EQ(Journal(), (std::vector<std::string> {"hidden:create"}));
    t.Frames(1);
    EXPECT_EQ(Journal().at(1), "hidden:start");
}
