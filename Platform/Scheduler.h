// What runs across frames: waiting routines, tweens and delayed calls. Each
// belongs to a component or an object and ends with it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ease.h"
#include "Math.h"
#include "Ref.h"
#include "Routine.h"

namespace duo {

class Clock;
class Component;
class SceneObject;

enum class TweenProperty { Position, LocalPosition, LocalScale };

class Scheduler {
public:
    explicit Scheduler(const Clock& clock)
        : m_clock(clock)
    {
    }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait.
    void StartRoutine(Component& owner, Routine routine);
    int RoutineCount() const { return static_cast<int>(m_routines.size()); }
    // Resumes each routine whose wait is over, then lets go of those that
    // finished or whose owner is gone.
    void ResumeRoutines();
    // Lets go of the routines of destroyed components, before the memory they
    // may still point into is freed.
    void EndRoutinesOfGone();

    // A new tween of an object's property replaces the one running.
    void StartTween(SceneObject& target, TweenProperty property, Vec3 to, float duration, Ease ease);
    int TweenCount() const { return static_cast<int>(m_tweens.size()); }
    bool IsAnimating() const { return !m_tweens.empty(); }
    void AdvanceTweens();

    void CallAfter(Component& owner, float delay, std::function<void()> call, std::string label);
    bool HasDelayedCall(const std::string& label) const;
    void FireDelayedCalls();

    void Clear();

    // Counts everything that ran or changed here: routines started, resumed
    // or ended, tweens started or advanced, delayed calls made, fired or
    // dropped. A frame that leaves it as it was ran none of them.
    long Changes() const { return m_changes; }
    // Real seconds until the soonest timed wait of a shown routine or the
    // soonest delayed call is due (0 when one is due now); infinite when
    // none is waiting on time, or only on game time while it stands still.
    double SecondsUntilDue() const;

private:
    const Clock& m_clock;
    long m_changes = 0;

    struct RoutineEntry {
        Component* Owner;
        std::shared_ptr<LifeToken> OwnerToken;
        Routine::Handle Handle;
    };
    std::vector<RoutineEntry> m_routines;

    struct Tween {
        Ref<SceneObject> Target;
        TweenProperty Property;
        Vec3 From;
        Vec3 To;
        float Duration;
        float Elapsed;
        Ease Curve;
    };
    std::vector<Tween> m_tweens;

    struct DelayedCall {
        std::shared_ptr<LifeToken> OwnerToken;
        std::string Label;
        double Due;
        std::function<void()> Call;
    };
    std::vector<DelayedCall> m_delayed;
};

// Tweens of an object, on the current world.
void TweenLocalMove(SceneObject& target, Vec3 to, float duration, Ease ease = Ease::Linear);
void TweenLocalScale(SceneObject& target, Vec3 to, float duration, Ease ease = Ease::Linear);

}
