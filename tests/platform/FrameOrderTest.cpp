#include <gtest/gtest.h>

#include "Platform/Ease.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

class Recorder : public Component {
public:
    DUO_COMPONENT(Recorder)
    void Awake() override
    {
        Journal().push_back("awake");
        StartCoroutine(Watch());
    }
    void Start() override { Journal().push_back("start"); }
    void FixedUpdate() override { Journal().push_back("fixed"); }
    void Update() override
    {
        Journal().push_back("update");
        if (!m_invoked) {
            m_invoked = true;
            Invoke("Later", 0, [] { Journal().push_back("invoke"); });
            TweenLocalMove(gameObject(), {1, 0, 0}, 0.0f);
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
    bool m_invoked = false;
};

class TweenWatcher : public Component {
public:
    DUO_COMPONENT(TweenWatcher)
    Ref<GameObject> Watched;
    void Update() override
    {
        if (Watched && Watched->LocalPosition.x == 1 && !m_seen) {
            m_seen = true;
            Journal().push_back("tween seen in update");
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
    void Update() override
    {
        if (!std::exchange(Act, false))
            return;
        GameObject& parent = *gameObject().Parent();
        parent.Child(1)->SetActive(false);
        Destroy(parent.Child(2));
        parent.AddChild("D").AddComponent<Probe>().Tag = "d";
    }
};

std::vector<std::string> HooksBesidesFixedSteps()
{
    std::vector<std::string> hooks;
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
        root.AddChild("A").AddComponent<Changer>();
        root.AddChild("B").AddComponent<Probe>().Tag = "b";
        root.AddChild("C").AddComponent<Probe>().Tag = "c";
    });
    t.Frames(2);
    Journal().clear();
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"b:update", "c:update"}));

    GameObject& canvas = *t.world.FindByName("Canvas");
    canvas.Child(0)->GetComponent<Changer>()->Act = true;
    // The new probe wakes as it is added, before its tag is set, and gets
    // nothing more in the frame it was added in.
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"probe:awake"}));
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"d:start", "d:update"}));

    canvas.Child(1)->SetActive(true);
    canvas.Child(2)->SetAsFirstSibling();
    t.Frames(1);
    EXPECT_EQ(HooksBesidesFixedSteps(), (std::vector<std::string> {"d:update", "b:update"}));
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").AddComponent<Recorder>(); });
    EXPECT_EQ(Journal(), (std::vector<std::string> {"awake", "routine begins"}));
    Journal().clear();

    // 0.025 s: one fixed step, which a component gets only once it has started.
    t.Frames(1, 0.025);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"start", "update", "routine", "invoke"}));
    Journal().clear();

    t.Frames(1, 0.025);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"fixed", "update", "routine"}));
}

TEST(FrameOrder, TweensAdvanceAfterUpdateAndBeforeTheNextFrame)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        root.AddComponent<Recorder>();
        root.AddComponent<TweenWatcher>().Watched = &root;
    });
    t.Frames(1);
    EXPECT_EQ(t.world.FindByName("Canvas")->LocalPosition.x, 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tween seen in update"), 0);
    t.Frames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tween seen in update"), 1);
}

TEST(FrameOrder, FixedStepsFollowGameTimeWithAnAccumulator)
{
    TestWorld t([](World& w) { w.CreateRoot("Canvas").AddComponent<Probe>(); });
    t.Frames(1); // start
    Journal().clear();
    t.Frames(60); // one second at 60 frames a second: 50 fixed steps of 0.02 s
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe:fixed"), 50);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe:update"), 60);
}

TEST(FrameOrder, InactiveObjectsGetNoHooks)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        auto& hidden = root.AddChild("Hidden");
        hidden.AddComponent<Probe>().Tag = "hidden";
        hidden.SetActive(false);
    });
    t.Frames(10);
    EXPECT_TRUE(Journal().empty());

    EXPECT_EQ(t.world.FindByName("Hidden"), nullptr);
    std::vector<GameObject*> all;
    t.world.FindAllByName("Hidden", all, true);
    ASSERT_EQ(all.size(), 1u);
    all[0]->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string> {"hidden:awake"}));
    t.Frames(1);
    EXPECT_EQ(Journal().at(1), "hidden:start");
}
