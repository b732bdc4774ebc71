// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "Platform/Component.h"
#include "Platform/World.h"

namespace duo::test {

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Component {
public:
    DUO_COMPONENT(Probe)
    std::string Tag = "probe";
    Ref<SceneObject> Target;

    void OnCreate() override { Journal().push_back(Tag + ":create"); }
    void OnStart() override { Journal().push_back(Tag + ":start"); }
    void OnFixedStep() override { Journal().push_back(Tag + ":fixed"); }
    void OnFrame() override { Journal().push_back(Tag + ":frame"); }
};

// A world with one scene, "Test", built by the given function.
struct TestWorld {
    World world;
    explicit TestWorld(World::SceneBuilder build)
    {
        World::SetCurrent(&world);
        Journal().clear();
        world.RegisterScene("Test", std::move(build));
        world.OpenSceneNow("Test");
    }
    void Frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }
};

}
