#include "World.h"

#include <utility>

#include "Log.h"

namespace duo {

namespace {
World* g_current = nullptr;
}

World::World()
    : m_tree(*this)
    , m_scheduler(m_clock)
    , m_input(m_tree)
{
    if (!g_current)
        g_current = this;
}

World::~World()
{
    ClearScene();
    if (g_current == this)
        g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::SetCurrent(World* world) { g_current = world; }

bool World::OpenSceneNow(const std::string& name, const std::string& note)
{
    const SceneBuilder* builder = m_scenes.Find(name);
    if (!builder) {
        Log::Error("There is no scene named \"" + name + "\".");
        return false;
    }
    World* previous = g_current;
    g_current = this;
    ClearScene();
    m_scenes.MarkOpened(name, note);
    m_tree.Build([&] { (*builder)(*this); });
    g_current = previous ? previous : this;
    return true;
}

void World::ClearScene()
{
    m_tree.Changed();
    m_scheduler.Clear();
    m_input.Clear();
    m_tree.Clear();
}

void World::RunFrame(double delta_seconds)
{
    World* previous = g_current;
    g_current = this;

    m_clock.Advance(delta_seconds);
    // 1.
    m_input.Deliver();
    // 2.
    m_clock.RunFixedSteps(delta_seconds, [this] { m_tree.FixedStep(); });
    // 3 and 4.
    m_tree.StartPending();
    m_tree.RunFrameUpdates();
    // 5.
    m_scheduler.ResumeRoutines();
    // 6.
    m_scheduler.AdvanceTweens();
    m_scheduler.FireDelayedCalls();
    // 7. A routine of a destroyed component ends before the memory its frame
    // may still point into is freed.
    if (m_tree.HasDestroyed()) {
        m_scheduler.EndRoutinesOfGone();
        m_tree.FreeDestroyed();
    }
    // 8.
    if (m_scenes.HasRequest()) {
        std::string note = m_scenes.TakeRequestNote();
        std::string name = m_scenes.TakeRequest();
        OpenSceneNow(name, note);
    }

    g_current = previous ? previous : this;
}

void World::StartRoutine(Component& owner, Routine routine)
{
    World* previous = g_current;
    g_current = this;
    m_scheduler.StartRoutine(owner, std::move(routine));
    g_current = previous;
}

}
