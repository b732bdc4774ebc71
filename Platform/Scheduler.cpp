/*
 * Runs work that spans frames: coroutines, tweens and calls set for a later game time. Starting
 * one adds an entry to a list; the resume, advance and fire methods then measure the entries
 * against the shared clock and drop those that are finished or have lost their owner. Routines and
 * delayed calls hold their owner's life token, which can be asked after the component itself is
 * freed. The change count and SecondsUntilDue let a caller tell whether a frame did anything and
 * how long time alone will bring nothing.
 */
#include "Scheduler.h"

#include <algorithm>
#include <limits>

#include "Clock.h"
#include "Component.h"
#include "World.h"

namespace duo {

// Routines --------------------------------------------------------------------------------------

void Scheduler::StartRoutine(Component& owner, Routine routine)
{
    // From here on the list owns the coroutine and must destroy it. It is listed before its first
    // run, so even one that finishes at once is swept up by the next ResumeRoutines.
    auto handle = routine.Release();
    if (!handle)
        return;
    m_routines.push_back({&owner, owner.Token(), handle});
    ++m_changes;
    handle.resume();
}

void Scheduler::ResumeRoutines()
{
    // Fixed before the loop: routines started during it have already run to their first wait and
    // are not looked at until the next call.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        // A routine that starts another may move the list, so nothing here
        // refers into it; the owner's token stays put while the entry holds it.
        Component* owner = m_routines[i].Owner;
        const LifeToken& token = *m_routines[i].OwnerToken;
        Routine::Handle handle = m_routines[i].Handle;
        if (!token.Alive || handle.done())
            continue;
        // Skipped, not dropped. Its deadline is an absolute time, so one that passed while hidden
        // is met at the first look after the object is shown.
        if (!owner->Owner().IsShown())
            continue;
        // This lives in the coroutine's own frame, not in the list, so it stays valid when the
        // list grows.
        auto& wait = handle.promise().Wait;
        if (wait.SuspendedFrame >= m_clock.Frame)
            continue; // suspended during this frame; its wait is first looked at next frame
        bool ready = false;
        switch (wait.Kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            ready = true;
            break;
        case WaitKind::Until:
            ready = wait.Condition();
            break;
        case WaitKind::GameSeconds:
            ready = m_clock.GameTime + TimeEpsilon >= wait.Deadline;
            break;
        case WaitKind::RealSeconds:
            ready = m_clock.RealTime + TimeEpsilon >= wait.Deadline;
            break;
        }
        // The token is asked again because the condition is outside code and may have destroyed
        // the owner.
        if (ready && token.Alive) {
            ++m_changes;
            // Cleared before resuming, since the routine writes its next wait into the same place;
            // clearing afterwards would wipe that out.
            wait.Condition = nullptr;
            wait.Kind = WaitKind::None;
            handle.resume();
        }
    }
    std::erase_if(m_routines, [this](RoutineEntry& entry) {
        if (entry.OwnerToken->Alive && !entry.Handle.done())
            return false;
        entry.Handle.destroy();
        ++m_changes;
        return true;
    });
}

void Scheduler::EndRoutinesOfGone()
{
    std::erase_if(m_routines, [this](RoutineEntry& entry) {
        if (entry.OwnerToken->Alive)
            return false;
        // Destroying the coroutine runs the destructors of its locals, which is why the owner's
        // memory must still be there.
        entry.Handle.destroy();
        ++m_changes;
        return true;
    });
}

// Waits for a frame or a condition are not counted, so an infinite result does not mean that no
// routine is waiting.
double Scheduler::SecondsUntilDue() const
{
    double soonest = std::numeric_limits<double>::infinity();
    auto consider = [&](double seconds) { soonest = std::min(soonest, std::max(0.0, seconds)); };
    // While game time stands still, nothing that waits on it comes due.
    double rate = m_clock.GameRate();
    for (const RoutineEntry& entry : m_routines) {
        // A routine of a hidden object is not resumed, whatever its time.
        if (!entry.OwnerToken->Alive || entry.Handle.done() || !entry.Owner->Owner().IsShown())
            continue;
        const WaitState& wait = entry.Handle.promise().Wait;
        if (wait.Kind == WaitKind::RealSeconds)
            consider(wait.Deadline - m_clock.RealTime);
        else if (wait.Kind == WaitKind::GameSeconds && rate > 0)
            consider((wait.Deadline - m_clock.GameTime) / rate);
    }
    // Only the owner's life matters here, as in FireDelayedCalls: delayed calls fire for hidden
    // owners too.
    if (rate > 0)
        for (const DelayedCall& call : m_delayed)
            if (call.OwnerToken->Alive)
                consider((call.Due - m_clock.GameTime) / rate);
    return soonest;
}

// Tweens ----------------------------------------------------------------------------------------

void Scheduler::StartTween(SceneObject& target, TweenProperty property, Vec3 to, float duration, Ease ease)
{
    std::erase_if(m_tweens, [&](Tween& t) { return t.Target.Get() == &target && t.Property == property; });
    ++m_changes;
    // Starts from where the property stands now, so replacing a running tween causes no jump.
    Vec3 from = property == TweenProperty::Position ? target.Position()
        : property == TweenProperty::LocalPosition  ? target.LocalPosition
                                                    : target.LocalScale;
    // Even a tween without duration is queued; the value changes at the next AdvanceTweens, not
    // here.
    if (duration <= 0) {
        Tween now {Ref<SceneObject>(&target), property, from, to, 0, 0, ease};
        m_tweens.push_back(now);
        return;
    }
    m_tweens.push_back({Ref<SceneObject>(&target), property, from, to, duration, 0, ease});
}

void Scheduler::AdvanceTweens()
{
    if (!m_tweens.empty())
        ++m_changes;
    for (auto& tween : m_tweens) {
        SceneObject* target = tween.Target.Get();
        if (!target)
            continue;
        tween.Elapsed += m_clock.FrameSeconds;
        float t = tween.Duration <= 0 ? 1 : tween.Elapsed / tween.Duration;
        // Absorbs rounding in the summed time: 0.999995 counts as finished instead of costing
        // another frame.
        if (t + 1e-5f >= 1)
            t = 1;
        float e = Evaluate(tween.Curve, t);
        // The end value is taken as it is, free of rounding. Before that, going from 2 to 10 with
        // an eased 0.25 gives 4.
        Vec3 value = t >= 1 ? tween.To : tween.From + (tween.To - tween.From) * e;
        switch (tween.Property) {
        case TweenProperty::Position:
            target->SetPosition(value);
            break;
        case TweenProperty::LocalPosition:
            target->LocalPosition = value;
            break;
        case TweenProperty::LocalScale:
            target->LocalScale = value;
            break;
        }
        // An empty target marks the tween for the sweep below, which also takes those whose object
        // is gone.
        if (t >= 1)
            tween.Target = nullptr;
    }
    std::erase_if(m_tweens, [](Tween& t) { return !t.Target; });
}

// Delayed calls ---------------------------------------------------------------------------------

void Scheduler::CallAfter(Component& owner, float delay, std::function<void()> call, std::string label)
{
    // The due time is absolute game time, so the call waits while game time stands still. A delay
    // of 0 fires at the next FireDelayedCalls, and calls sharing a label are all kept.
    m_delayed.push_back({owner.Token(), std::move(label), m_clock.GameTime + delay, std::move(call)});
    ++m_changes;
}

bool Scheduler::HasDelayedCall(const std::string& label) const
{
    return std::any_of(m_delayed.begin(), m_delayed.end(), [&](auto& d) { return d.Label == label && d.OwnerToken->Alive; });
}

void Scheduler::FireDelayedCalls()
{
    // Due calls are moved out before any of them runs, so a call may add further ones without
    // disturbing the list being walked.
    std::vector<DelayedCall> due;
    std::erase_if(m_delayed, [&](DelayedCall& call) {
        if (!call.OwnerToken->Alive) {
            ++m_changes;
            return true;
        }
        if (m_clock.GameTime + TimeEpsilon < call.Due)
            return false;
        ++m_changes;
        due.push_back(std::move(call));
        return true;
    });
    for (auto& call : due)
        if (call.OwnerToken->Alive)
            call.Call();
}

void Scheduler::Clear()
{
    ++m_changes;
    // The entries hold bare handles, so clearing the list alone would leak the coroutines. A
    // coroutine may only be destroyed while suspended, so this must not be called from inside a
    // running routine.
    for (auto& entry : m_routines)
        entry.Handle.destroy();
    m_routines.clear();
    m_tweens.clear();
    m_delayed.clear();
}

// Free functions for game code ------------------------------------------------------------------

void TweenLocalMove(SceneObject& target, Vec3 to, float duration, Ease ease)
{
    World::Current()->StartTween(target, TweenProperty::LocalPosition, to, duration, ease);
}
void TweenLocalScale(SceneObject& target, Vec3 to, float duration, Ease ease)
{
    World::Current()->StartTween(target, TweenProperty::LocalScale, to, duration, ease);
}

}
