/*
 * Passes routines and delayed calls on to the world that holds the component's object.
 */
#include "Component.h"

#include "Log.h"
#include "World.h"

namespace duo {

// Copies only the base: m_object, m_created and m_started take their defaults, so a clone begins
// unattached and not yet created.
Component::Component(const Component& other)
    : RefTarget(other)
{
}

void Component::StartRoutine(Routine routine)
{
    World* world = m_object ? m_object->OwnerWorld() : nullptr;
    if (!world || !IsAlive()) {
        Log::Error("A routine was started on a component outside the scene; it does not run.");
        return;
    }
    world->StartRoutine(*this, std::move(routine));
}

void Component::CallAfter(float delay, std::function<void()> call, std::string label)
{
    World* world = m_object ? m_object->OwnerWorld() : nullptr;
    if (!world || !IsAlive())
        return;
    world->CallAfter(*this, delay, std::move(call), std::move(label));
}

}
