#include <gtest/gtest.h>

#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {
std::string Names(const SceneObject& parent)
{
    std::string out;
    for (int i = 0; i < parent.ChildCount(); ++i)
        out += parent.Child(i)->Name;
    return out;
}
}

TEST(SceneTree, ChildOrderOperations)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        for (const char* name : {"a", "b", "c", "d"})
            root.AddChild(name);
    });
    SceneObject& root = *t.world.FindByName("Canvas");
    root.FindChild("c")->MakeFirstChild();
    EXPECT_EQ(Names(root), "cabd");
    root.FindChild("a")->MakeLastChild();
    EXPECT_EQ(Names(root), "cbda");
    root.FindChild("a")->SetChildIndex(1);
    EXPECT_EQ(Names(root), "cabd");
    EXPECT_EQ(root.FindChild("b")->ChildIndex(), 2);

    SceneObject& d = *root.FindChild("d");
    d.MoveUnder(root.FindChild("a"));
    EXPECT_EQ(Names(root), "cab");
    EXPECT_EQ(root.FindChild("a/d"), &d);
    EXPECT_EQ(d.ChildIndex(), 0);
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
    SceneObject& canvas = *t.world.FindByName("Canvas");
    SceneObject& piece = *t.world.FindByName("Piece");
    Vec3 before = piece.Position();
    EXPECT_NEAR(before.x, 90, 1e-3);
    EXPECT_NEAR(before.y, 30, 1e-3);

    piece.MoveUnder(&canvas, true);
    EXPECT_NEAR(piece.LocalPosition.x, 90, 1e-3);
    EXPECT_NEAR(piece.LocalPosition.y, 30, 1e-3);
    EXPECT_NEAR(std::abs(piece.RotationZ), 180, 1e-3);

    piece.RotationZ = 0;
    piece.MoveUnder(t.world.FindByName("Square"), false);
    EXPECT_NEAR(piece.LocalPosition.x, 90, 1e-3); // local values kept
    EXPECT_EQ(piece.Parent()->Name, "Square");
}

TEST(SceneTree, LookupsOnAnObjectItsParentsAndItsDescendants)
{
    TestWorld t([](World& w) {
        auto& root = w.CreateRoot("Canvas");
        root.Add<Probe>().Tag = "root";
        auto& child = root.AddChild("Child");
        child.AddChild("Grandchild").Add<Probe>().Tag = "deep";
    });
    SceneObject& grandchild = *t.world.FindByName("Grandchild");
    EXPECT_EQ(grandchild.FindUp<Probe>()->Tag, "deep");
    EXPECT_EQ(t.world.FindByName("Child")->FindUp<Probe>()->Tag, "root");
    EXPECT_EQ(t.world.FindByName("Child")->FindInSubtree<Probe>()->Tag, "deep");
    EXPECT_EQ(t.world.FindAllInScene<Probe>().size(), 2u);
    EXPECT_EQ(t.world.FindByName("Canvas")->FindChild("Child/Grandchild"), &grandchild);
    EXPECT_EQ(t.world.FindByName("Canvas")->FindChild("Child/Nothing"), nullptr);
}

TEST(SceneTree, SceneLookupsFindTheFirstShownMatchInTreeOrder)
{
    TestWorld t([](World& w) {
        auto& hidden_root = w.CreateRoot("Twin");
        hidden_root.Add<Probe>().Tag = "hidden root";
        hidden_root.SetShown(false);
        auto& canvas = w.CreateRoot("Canvas");
        auto& hidden = canvas.AddChild("Twin");
        hidden.Add<Probe>().Tag = "hidden";
        hidden.AddChild("Under").Add<Probe>().Tag = "under hidden";
        hidden.SetShown(false);
        auto& shown = canvas.AddChild("Twin");
        shown.Add<Probe>().Tag = "shown";
        shown.AddChild("Under").Add<Probe>().Tag = "under shown";
        canvas.AddChild("Last").Add<Probe>().Tag = "last";
    });
    auto tags = [&] {
        std::string out;
        for (Probe* probe : t.world.FindAllInScene<Probe>())
            out += (out.empty() ? "" : ", ") + probe->Tag;
        return out;
    };
    SceneObject& canvas = *t.world.FindByName("Canvas");
    EXPECT_EQ(t.world.FindInScene<Probe>()->Tag, "shown");
    EXPECT_EQ(tags(), "shown, under shown, last");
    EXPECT_EQ(t.world.FindByName("Twin"), canvas.Child(1));
    EXPECT_EQ(t.world.FindByName("Under"), canvas.Child(1)->Child(0));

    canvas.Child(0)->SetShown(true);
    EXPECT_EQ(t.world.FindInScene<Probe>()->Tag, "hidden");
    EXPECT_EQ(t.world.FindByName("Under"), canvas.Child(0)->Child(0));

    // A destroyed object is gone from every lookup at once.
    Destroy(canvas.Child(0));
    Destroy(canvas.Child(0));
    EXPECT_EQ(t.world.FindInScene<Probe>()->Tag, "last");
    EXPECT_EQ(tags(), "last");
    EXPECT_EQ(t.world.FindByName("Twin"), nullptr);

    // Lookups see every later change of the tree: a component added, an object
    // moved under a hidden one, a new object.
    canvas.Add<Probe>().Tag = "canvas";
    EXPECT_EQ(t.world.FindInScene<Probe>()->Tag, "canvas");
    EXPECT_EQ(tags(), "canvas, last");
    SceneObject& hidden_place = canvas.AddChild("HiddenPlace");
    hidden_place.SetShown(false);
    canvas.Child(0)->MoveUnder(&hidden_place);
    EXPECT_EQ(tags(), "canvas");
    canvas.AddChild("New").Add<Probe>().Tag = "new";
    EXPECT_EQ(tags(), "canvas, new");
    hidden_place.SetShown(true);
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
    world.OpenSceneNow("A");
    int objects = world.ObjectCount();
    world.OpenScene("A");
    EXPECT_EQ(world.SceneName(), "A");
    EXPECT_EQ(builds, 1);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.ObjectCount(), objects);

    world.OpenScene("Missing");
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.SceneName(), "A");
    EXPECT_EQ(builds, 2);
}
