#include <gtest/gtest.h>

#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {
std::string Names(const GameObject& parent)
{
    std::string out;
    for (int i = 0; i < parent.ChildCount(); ++i)
        out += parent.Child(i)->Name;
    return out;
}
}

TEST(SceneTree, SiblingOrderOperations)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        for (const char* name : {"a", "b", "c", "d"})
            root.AddChild(name);
    });
    GameObject& root = *t.world.FindByName("Canvas");
    root.Find("c")->SetAsFirstSibling();
    EXPECT_EQ(Names(root), "cabd");
    root.Find("a")->SetAsLastSibling();
    EXPECT_EQ(Names(root), "cbda");
    root.Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(Names(root), "cabd");
    EXPECT_EQ(root.Find("b")->SiblingIndex(), 2);

    GameObject& d = *root.Find("d");
    d.SetParent(root.Find("a"));
    EXPECT_EQ(Names(root), "cab");
    EXPECT_EQ(root.Find("a/d"), &d);
    EXPECT_EQ(d.SiblingIndex(), 0);
}

TEST(SceneTree, ReparentingKeepsTheScreenPlaceOrTheLocalValues)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        auto& board = root.AddChild("Board");
        board.LocalPosition = {100, 50, 0};
        board.RotationZ = 180;
        auto& square = board.AddChild("Square");
        square.LocalPosition = {10, 20, 0};
        square.AddChild("Piece");
    });
    GameObject& canvas = *t.world.FindByName("Canvas");
    GameObject& piece = *t.world.FindByName("Piece");
    Vec3 before = piece.Position();
    EXPECT_NEAR(before.x, 90, 1e-3);
    EXPECT_NEAR(before.y, 30, 1e-3);

    piece.SetParent(&canvas, true);
    EXPECT_NEAR(piece.LocalPosition.x, 90, 1e-3);
    EXPECT_NEAR(piece.LocalPosition.y, 30, 1e-3);
    EXPECT_NEAR(std::abs(piece.RotationZ), 180, 1e-3);

    piece.RotationZ = 0;
    piece.SetParent(t.world.FindByName("Square"), false);
    EXPECT_NEAR(piece.LocalPosition.x, 90, 1e-3); // local values kept
    EXPECT_EQ(piece.Parent()->Name, "Square");
}

TEST(SceneTree, LookupsOnAnObjectItsParentsAndItsDescendants)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        root.AddComponent<Probe>().Tag = "root";
        auto& child = root.AddChild("Child");
        child.AddChild("Grandchild").AddComponent<Probe>().Tag = "deep";
    });
    GameObject& grandchild = *t.world.FindByName("Grandchild");
    EXPECT_EQ(grandchild.GetComponentInParent<Probe>()->Tag, "deep");
    EXPECT_EQ(t.world.FindByName("Child")->GetComponentInParent<Probe>()->Tag, "root");
    EXPECT_EQ(t.world.FindByName("Child")->GetComponentInChildren<Probe>()->Tag, "deep");
    EXPECT_EQ(t.world.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(t.world.FindByName("Canvas")->Find("Child/Grandchild"), &grandchild);
    EXPECT_EQ(t.world.FindByName("Canvas")->Find("Child/Nothing"), nullptr);
}

TEST(SceneTree, SceneLookupsFindTheFirstActiveMatchInTreeOrder)
{
    TestWorld t([](World& w) {
        auto& hidden_root = w.CreateRoot("Twin");
        hidden_root.AddComponent<Probe>().Tag = "hidden root";
        hidden_root.SetActive(false);
        auto& canvas = w.CreateRoot("Canvas");
        auto& hidden = canvas.AddChild("Twin");
        hidden.AddComponent<Probe>().Tag = "hidden";
        hidden.AddChild("Under").AddComponent<Probe>().Tag = "under hidden";
        hidden.SetActive(false);
        auto& shown = canvas.AddChild("Twin");
        shown.AddComponent<Probe>().Tag = "shown";
        shown.AddChild("Under").AddComponent<Probe>().Tag = "under shown";
        canvas.AddChild("Last").AddComponent<Probe>().Tag = "last";
    });
    auto tags = [&] {
        std::string out;
        for (Probe* probe : t.world.FindObjectsOfType<Probe>())
            out += (out.empty() ? "" : ", ") + probe->Tag;
        return out;
    };
    GameObject& canvas = *t.world.FindByName("Canvas");
    EXPECT_EQ(t.world.FindObjectOfType<Probe>()->Tag, "shown");
    EXPECT_EQ(tags(), "shown, under shown, last");
    EXPECT_EQ(t.world.FindByName("Twin"), canvas.Child(1));
    EXPECT_EQ(t.world.FindByName("Under"), canvas.Child(1)->Child(0));

    canvas.Child(0)->SetActive(true);
    EXPECT_EQ(t.world.FindObjectOfType<Probe>()->Tag, "hidden");
    EXPECT_EQ(t.world.FindByName("Under"), canvas.Child(0)->Child(0));

    // A destroyed object is gone from every lookup at once.
    Destroy(canvas.Child(0));
    Destroy(canvas.Child(0));
    EXPECT_EQ(t.world.FindObjectOfType<Probe>()->Tag, "last");
    EXPECT_EQ(tags(), "last");
    EXPECT_EQ(t.world.FindByName("Twin"), nullptr);

    // Lookups see every later change of the tree: a component added, an object
    // moved under a hidden one, a new object.
    canvas.AddComponent<Probe>().Tag = "canvas";
    EXPECT_EQ(t.world.FindObjectOfType<Probe>()->Tag, "canvas");
    EXPECT_EQ(tags(), "canvas, last");
    GameObject& hidden_place = canvas.AddChild("HiddenPlace");
    hidden_place.SetActive(false);
    canvas.Child(0)->SetParent(&hidden_place);
    EXPECT_EQ(tags(), "canvas");
    canvas.AddChild("New").AddComponent<Probe>().Tag = "new";
    EXPECT_EQ(tags(), "canvas, new");
    hidden_place.SetActive(true);
    EXPECT_EQ(tags(), "canvas, last, new");
}

TEST(SceneTree, LoadingASceneReplacesEverythingAtTheEndOfTheFrame)
{
    World world;
    World::SetCurrent(&world);
    int builds = 0;
    world.RegisterScene("A", [&](World& w) {
        ++builds;
        w.CreateRoot("Canvas").AddChild("Thing");
        w.CreateTemplate("Template");
    });
    world.LoadSceneNow("A");
    int objects = world.ObjectCount();
    world.LoadScene("A");
    EXPECT_EQ(world.ActiveSceneName(), "A");
    EXPECT_EQ(builds, 1);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.ObjectCount(), objects);

    world.LoadScene("Missing");
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.ActiveSceneName(), "A");
    EXPECT_EQ(builds, 2);
}
