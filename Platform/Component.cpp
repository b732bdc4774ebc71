#include "Component.h"

#include "Log.h"
#include "World.h"

namespace duo {

Component::Component(const Component& other)
    : Object(other)
{
}

void Component::StartCoroutine(Routine routine)
{
    World* world = m_object ? m_object->OwnerWorld() : nullptr;
    if (!world || !IsAlive()) {
        Log::Error("A routine was started on a component outside the scene; it does not run.");
        return;
    }
    world->StartRoutine(*this, std::move(routine));
}

void Component::Invoke(std::string name, float delay, std::function<void()> call)
{
    World* world = m_object ? m_object->OwnerWorld() : nullptr;
    if (!world || !IsAlive())
        return;
    world->Invoke(*this, std::move(name), delay, std::move(call));
}

}
