/*
 * Tests how templates are cloned into a scene and how destroyed objects disappear from it. Each
 * test builds its scene in the function given to TestWorld and then works on the running world.
 * The clone tests follow fields, references and button listeners from the template into the copy.
 * The last test keeps references to an object while it is destroyed.
 */
#include <gtest/gtest.h>

#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {

// Carries one reference of each sort that cloning has to treat differently: to a component, to a
// child, to an object outside the template, and a list of them.
class Part : public Component {
public:
    DUO_COMPONENT(Part)
    int Value = 0;
    Ref<Image> OwnImage;       // points into the template
    Ref<SceneObject> OwnChild;  // points into the template
    Ref<SceneObject> Outside;   // points at a scene object
    std::vector<Ref<SceneObject>> Several;
    bool AwokeWithImage = false;
    // Notes whether the image reference was already set when the creation handler ran; a later
    // look could not tell.
    void OnCreate() override { AwokeWithImage = OwnImage.Get() != nullptr; }
};

struct Counter : public Component {
    DUO_COMPONENT(Counter)
    int Presses = 0;
    void Count() { ++Presses; }
};

}

TEST(CloneTemplate, CopiesFieldsAndPointsReferencesIntoTheClone)
{
    SceneObject* templ = nullptr;
    TestWorld t([&](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& outside = canvas.AddChild("Outside");
        templ = &w.CreateTemplate("Queen");
        auto& picture = templ->AddChild("Sprite");
        auto& image = picture.Add<Image>();
        auto& part = templ->Add<Part>();
        part.Value = 5;
        part.OwnImage = &image;
        part.OwnChild = &picture;
        part.Outside = &outside;
        // The list also holds the template's own root, which has to become the clone itself.
        part.Several = {Ref<SceneObject>(&picture), Ref<SceneObject>(templ)};
    });
    SceneObject& parent = *t.world.FindByName("Canvas");
    SceneObject& clone = t.world.CloneTemplate(*templ, &parent);

    auto* part = clone.Get<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Value, 5);
    EXPECT_EQ(part->OwnChild.Get(), clone.FindChild("Sprite"));
    EXPECT_EQ(part->OwnImage.Get(), clone.FindChild("Sprite")->Get<Image>());
    // A reference that leaves the template is copied unchanged, because its target has no
    // counterpart in the clone.
    EXPECT_EQ(part->Outside.Get(), t.world.FindByName("Outside"));
    EXPECT_EQ(part->Several[0].Get(), clone.FindChild("Sprite"));
    EXPECT_EQ(part->Several[1].Get(), &clone);
    // The creation handler ran before CloneTemplate returned, with references mapped.
    EXPECT_TRUE(part->IsCreated());
    EXPECT_TRUE(part->AwokeWithImage);
    EXPECT_EQ(clone.Parent(), &parent);
    // The clone is added as the parent's last child.
    EXPECT_EQ(parent.Child(parent.ChildCount() - 1), &clone);
}

TEST(CloneTemplate, TemplatesAreNeverFoundButClonesAre)
{
    SceneObject* templ = nullptr;
    TestWorld t([&](World& w) {
        w.CreateRoot("Canvas");
        templ = &w.CreateTemplate("Queen");
        templ->Add<Part>();
    });
    EXPECT_EQ(t.world.FindInScene<Part>(), nullptr);
    EXPECT_EQ(t.world.FindByName("Queen"), nullptr);
    // A template's components do not get their creation handler; that is left to the clones.
    EXPECT_FALSE(templ->Get<Part>()->IsCreated());

    SceneObject& clone = t.world.CloneTemplate(*templ, t.world.FindByName("Canvas"));
    EXPECT_EQ(t.world.FindInScene<Part>(), clone.Get<Part>());
    EXPECT_EQ(t.world.FindAllInScene<Part>().size(), 1u);
    EXPECT_EQ(t.world.FindByName("Queen"), &clone);
}

TEST(CloneTemplate, BoundListenersFollowTheCloneAndRunTimeOnesStayBehind)
{
    SceneObject* templ = nullptr;
    TestWorld t([&](World& w) {
        w.CreateRoot("Canvas");
        templ = &w.CreateTemplate("Key");
        auto& counter = templ->Add<Counter>();
        auto& button = templ->Add<Button>();
        // Bind names a component and a method, so cloning can redirect it to the clone's own
        // Counter. The listener added below is a plain function and stays with the template.
        button.Bind(&counter, &Counter::Count);
    });
    int runtime_calls = 0;
    templ->Get<Button>()->AddPressListener([&] { ++runtime_calls; });
    SceneObject& clone = t.world.CloneTemplate(*templ, t.world.FindByName("Canvas"));
    clone.Get<Button>()->Press();
    EXPECT_EQ(clone.Get<Counter>()->Presses, 1);
    // Had the listener still pointed at the template's counter, the press would have been counted
    // here.
    EXPECT_EQ(templ->Get<Counter>()->Presses, 0);
    EXPECT_EQ(runtime_calls, 0);

    clone.Get<Button>()->RemoveAddedPressListeners();
    clone.Get<Button>()->Press();
    EXPECT_EQ(clone.Get<Counter>()->Presses, 2); // bound ones survive remove-all
    // Clearing the clone's listeners must not touch the template's, so its added one still runs.
    templ->Get<Button>()->Press();
    EXPECT_EQ(runtime_calls, 1);
}

// Destroying works in two stages: references and lookups give nothing straight away, while the
// memory goes at the end of the frame.
TEST(Destroy, ReferencesReadAsNoneAtOnceAndMemoryIsFreedAtFrameEnd)
{
    TestWorld t([](World& w) {
        auto& canvas = w.CreateRoot("Canvas");
        auto& piece = canvas.AddChild("Piece");
        piece.AddChild("Sprite").Add<Image>();
        piece.Add<Probe>();
    });
    SceneObject* piece = t.world.FindByName("Piece");
    Ref<SceneObject> object_ref = piece;
    Ref<Image> child_ref = piece->FindChild("Sprite")->Get<Image>();
    Ref<Probe> probe_ref = piece->Get<Probe>();
    SceneObject* canvas = t.world.FindByName("Canvas");

    t.world.Destroy(piece);
    EXPECT_FALSE(object_ref);
    // The image belongs to a child of the destroyed object, so the whole subtree has to go.
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(canvas->ChildCount(), 0);
    EXPECT_EQ(t.world.FindByName("Piece"), nullptr);
    EXPECT_EQ(t.world.FindInScene<Probe>(), nullptr);
    t.Frames(1);
    EXPECT_FALSE(object_ref);
    // Only the canvas is left; the piece and its sprite are no longer counted.
    EXPECT_EQ(t.world.ObjectCount(), 1);
}
