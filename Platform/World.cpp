#include "World.h"

#include <algorithm>
#include <utility>

#include "Log.h"
#include "PreferencesStore.h"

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

    bool had_input = m_input.HasQueued() || m_input.IsPointerHeld();
    int fixed_steps = 0;

    m_clock.Advance(delta_seconds);
    // 1.
    m_input.Deliver();
    Preferences::Store().TryWaitingWrites(m_clock.RealTime);
    // 2.
    m_clock.RunFixedSteps(delta_seconds, [this, &fixed_steps] {
        m_tree.FixedStep();
        ++fixed_steps;
    });
    // 3 and 4.
    int started = m_tree.StartPending();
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
    bool opened = m_scenes.HasRequest();
    if (opened) {
        std::string note = m_scenes.TakeRequestNote();
        std::string name = m_scenes.TakeRequest();
        OpenSceneNow(name, note);
    }

    // Changes made between frames (by the backend) count with this frame.
    long activity = Activity();
    bool changed = activity != m_lastActivity;
    m_lastActivity = activity;
    if (had_input || started > 0 || opened || changed) {
        m_quietFrames = 0;
        m_quietFixedSteps = 0;
    } else {
        // What a handler noted in the first quiet frame is acted on in the
        // frames and fixed steps after it.
        if (m_quietFrames > 0)
            m_quietFixedSteps += fixed_steps;
        ++m_quietFrames;
    }

    g_current = previous ? previous : this;
}

long World::Activity() const
{
    // Each part only ever counts up, so a plain sum tells whether any moved.
    return m_scheduler.Changes() + m_tree.Version() + m_device.Vibrations() + m_device.Announcements() +
        m_device.Exports() + m_scenes.OpenedCount();
}

bool World::WasQuietLongEnough() const { return m_quietFrames >= RestFrames && m_quietFixedSteps >= RestFixedSteps; }

bool World::IsAtRest() const
{
    return WasQuietLongEnough() && Activity() == m_lastActivity && !m_input.HasQueued() && !m_input.IsPointerHeld() &&
        !m_scenes.HasRequest();
}

double World::SecondsUntilDue() const
{
    return std::min(m_scheduler.SecondsUntilDue(), Preferences::Store().SecondsUntilRetry(m_clock.RealTime));
}

double World::PassTimeAtRest(double seconds)
{
    // Input that has come since does not count: the time passed before it.
    if (!WasQuietLongEnough() || !(seconds > 0))
        return 0;
    double passed = std::min(seconds, SecondsUntilDue());
    m_clock.Pass(passed);
    return passed;
}

void World::StartRoutine(Component& owner, Routine routine)
{
    World* previous = g_current;
    g_current = this;
    m_scheduler.StartRoutine(owner, std::move(routine));
    g_current = previous;
}

}
