#include <gtest/gtest.h>

#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

class Part : public Component {
public:
    DUO_COMPONENT(Part)
    int Value = 0;
    Ref<Image> OwnImage;       // points into the template
    Ref<GameObject> OwnChild;  // points into the template
    Ref<GameObject> Outside;   // points at a scene object
    std::vector<Ref<GameObject>> Several;
    bool AwokeWithImage = false;
    void Awake() override { AwokeWithImage = OwnImage.Get() != nullptr; }
};

struct Counter : public Component {
    DUO_COMPONENT(Counter)
    int Presses = 0;
    void Count() { ++Presses; }
};

}

TEST(Instantiate, CopiesFieldsAndPointsReferencesIntoTheClone)
{
    GameObject* templ = nullptr;
    TestWorld t([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& outside = canvas.AddChild("Outside");
        templ = &w.CreateTemplate("Queen");
        auto& sprite = templ->AddChild("Sprite");
        auto& image = sprite.AddComponent<Image>();
        auto& part = templ->AddComponent<Part>();
        part.Value = 5;
        part.OwnImage = &image;
        part.OwnChild = &sprite;
        part.Outside = &outside;
        part.Several = {Ref<GameObject>(&sprite), Ref<GameObject>(templ)};
    });
    GameObject& parent = *t.world.FindByName("Canvas");
    GameObject& clone = t.world.Instantiate(*templ, &parent);

    auto* part = clone.GetComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Value, 5);
    EXPECT_EQ(part->OwnChild.Get(), clone.Find("Sprite"));
    EXPECT_EQ(part->OwnImage.Get(), clone.Find("Sprite")->GetComponent<Image>());
    EXPECT_EQ(part->Outside.Get(), t.world.FindByName("Outside"));
    EXPECT_EQ(part->Several[0].Get(), clone.Find("Sprite"));
    EXPECT_EQ(part->Several[1].Get(), &clone);
    // The creation handler ran before Instantiate returned, with references mapped.
    EXPECT_TRUE(part->IsAwake());
    EXPECT_TRUE(part->AwokeWithImage);
    EXPECT_EQ(clone.Parent(), &parent);
    EXPECT_EQ(parent.Child(parent.ChildCount() - 1), &clone);
}

TEST(Instantiate, TemplatesAreNeverFoundButClonesAre)
{
    GameObject* templ = nullptr;
    TestWorld t([&](World& w) {
        w.CreateRoot("Canvas");
        templ = &w.CreateTemplate("Queen");
        templ->AddComponent<Part>();
    });
    EXPECT_EQ(t.world.FindObjectOfType<Part>(), nullptr);
    EXPECT_EQ(t.world.FindByName("Queen"), nullptr);
    EXPECT_FALSE(templ->GetComponent<Part>()->IsAwake());

    GameObject& clone = t.world.Instantiate(*templ, t.world.FindByName("Canvas"));
    EXPECT_EQ(t.world.FindObjectOfType<Part>(), clone.GetComponent<Part>());
    EXPECT_EQ(t.world.FindObjectsOfType<Part>().size(), 1u);
    EXPECT_EQ(t.world.FindByName("Queen"), &clone);
}

TEST(Instantiate, BoundListenersFollowTheCloneAndRunTimeOnesStayBehind)
{
    GameObject* templ = nullptr;
    TestWorld t([&](World& w) {
        w.CreateRoot("Canvas");
        templ = &w.CreateTemplate("Key");
        auto& counter = templ->AddComponent<Counter>();
        auto& button = templ->AddComponent<Button>();
        button.Bind(&counter, &Counter::Count);
    });
    int runtime_calls = 0;
    templ->GetComponent<Button>()->AddListener([&] { ++runtime_calls; });
    GameObject& clone = t.world.Instantiate(*templ, t.world.FindByName("Canvas"));
    clone.GetComponent<Button>()->Press();
    EXPECT_EQ(clone.GetComponent<Counter>()->Presses, 1);
    EXPECT_EQ(templ->GetComponent<Counter>()->Presses, 0);
    EXPECT_EQ(runtime_calls, 0);

    clone.GetComponent<Button>()->RemoveAllListeners();
    clone.GetComponent<Button>()->Press();
    EXPECT_EQ(clone.GetComponent<Counter>()->Presses, 2); // bound ones survive remove-all
    templ->GetComponent<Button>()->Press();
    EXPECT_EQ(runtime_calls, 1);
}

TEST(Destroy, ReferencesReadAsNoneAtOnceAndMemoryIsFreedAtFrameEnd)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& piece = canvas.AddChild("Piece");
        piece.AddChild("Sprite").AddComponent<Image>();
        piece.AddComponent<Probe>();
    });
    GameObject* piece = t.world.FindByName("Piece");
    Ref<GameObject> object_ref = piece;
    Ref<Image> child_ref = piece->Find("Sprite")->GetComponent<Image>();
    Ref<Probe> probe_ref = piece->GetComponent<Probe>();
    GameObject* canvas = t.world.FindByName("Canvas");

    t.world.Destroy(piece);
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(canvas->ChildCount(), 0);
    EXPECT_EQ(t.world.FindByName("Piece"), nullptr);
    EXPECT_EQ(t.world.FindObjectOfType<Probe>(), nullptr);
    t.Frames(1);
    EXPECT_FALSE(object_ref);
    EXPECT_EQ(t.world.ObjectCount(), 1);
}
