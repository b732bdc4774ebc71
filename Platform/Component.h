// Base of every game class: lifecycle hooks, pointer hooks, lookups, routines
// and delayed calls. The platform calls the hooks; game code overrides them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RefTarget.h"
#include "PointerEvent.h"
#include "Ref.h"
#include "Routine.h"

namespace duo {

class SceneObject;
struct KeyPress;

// The parts the platform itself draws. The draw list meets every component of
// the scene, so it tells these apart by a virtual call instead of a cast for
// each kind.
enum class ComponentRole { Other, Image, Outline, Label, InputField };

class Component : public RefTarget {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Cloning copies a component with all its field values; each concrete
    // class supplies it through DUO_COMPONENT.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual ComponentRole Role() const { return ComponentRole::Other; }

    virtual void OnCreate() { }
    virtual void OnStart() { }
    virtual void OnFixedStep() { }
    virtual void OnFrame() { }

    // Whether a press stops at this component's object rather than going
    // through to what lies under it.
    virtual bool IsPressTarget() const { return false; }
    virtual unsigned PointerHandlers() const { return HandlesNothing; }
    virtual void OnPointerDown(const PointerEvent&) { }
    virtual void OnPointerUp(const PointerEvent&) { }
    virtual void OnTap(const PointerEvent&) { }
    virtual void OnDragStart(const PointerEvent&) { }
    virtual void OnDragMove(const PointerEvent&) { }
    virtual void OnDragEnd(const PointerEvent&) { }

    // A key reaches the components of shown objects, topmost first, until
    // one takes it by returning true.
    virtual bool OnKey(const KeyPress&) { return false; }

    // What the key focus, the list of objects that take presses and a
    // screen reader need of a component that takes presses: whether it
    // takes them now (a button that is off does not), whether Tab walks
    // to it, and what is said for it.
    virtual bool AcceptsPressesNow() const { return true; }
    virtual bool IsInTabWalk() const { return true; }
    virtual std::string SpokenText() const { return {}; }

    // The scene object this component is part of; every component has one
    // from the moment it is added.
    SceneObject& Owner() const { return *m_object; }

    template<class T> T* Get() const;
    template<class T> T* FindUp() const;
    template<class T> T* FindInSubtree() const;

    // Runs the routine at once up to its first wait; it then belongs to this
    // component and ends when the component's object is destroyed.
    void StartRoutine(Routine routine);
    // Calls `call` after `delay` seconds of game time; `name` labels it.
    void CallAfter(float delay, std::function<void()> call, std::string label);

    bool IsCreated() const { return m_created; }

private:
    friend class SceneObject;
    friend class SceneTree;
    SceneObject* m_object = nullptr;
    bool m_created = false;
    bool m_started = false;
};

#define DUO_COMPONENT(ClassName)                                                                                       \
    std::unique_ptr<::duo::Component> Clone() const override { return std::make_unique<ClassName>(*this); }

}

#include "SceneObject.h"

namespace duo {

template<class T, class... Args> T& SceneObject::Add(Args&&... args)
{
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template<class T> T* SceneObject::Get() const
{
    for (auto& component : m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
    return nullptr;
}

template<class T> T* SceneObject::FindUp() const
{
    for (const SceneObject* object = this; object; object = object->m_parent)
        if (auto* found = object->Get<T>())
            return found;
    return nullptr;
}

template<class T> T* SceneObject::FindInSubtree() const
{
    if (auto* found = Get<T>())
        return found;
    for (auto& child : m_children)
        if (auto* found = child->FindInSubtree<T>())
            return found;
    return nullptr;
}

template<class T> void SceneObject::CollectInSubtree(std::vector<T*>& out) const
{
    for (auto& component : m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                out.push_back(found);
    for (auto& child : m_children)
        child->CollectInSubtree(out);
}


template<class T> T* Component::Get() const { return m_object->Get<T>(); }
template<class T> T* Component::FindUp() const { return m_object->FindUp<T>(); }
template<class T> T* Component::FindInSubtree() const { return m_object->FindInSubtree<T>(); }

}
