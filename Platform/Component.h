// Base of every game class: lifecycle hooks, pointer hooks, lookups, routines
// and delayed calls. The platform calls the hooks; game code overrides them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "PointerEvent.h"
#include "Ref.h"
#include "Routine.h"

namespace duo {

class GameObject;
class World;

// The parts the platform itself draws and hit-tests. The draw list and the
// raycast meet every component of the scene, so they tell these apart by a
// virtual call instead of a cast for each kind.
enum class ComponentRole { Other, Image, Outline, Text, InputField };

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Cloning copies a component with all its field values; each concrete
    // class supplies it through DUO_COMPONENT.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual ComponentRole Role() const { return ComponentRole::Other; }

    virtual void Awake() { }
    virtual void Start() { }
    virtual void FixedUpdate() { }
    virtual void Update() { }

    virtual unsigned PointerHandlers() const { return HandlesNothing; }
    virtual void OnPointerDown(const PointerEvent&) { }
    virtual void OnPointerUp(const PointerEvent&) { }
    virtual void OnPointerClick(const PointerEvent&) { }
    virtual void OnBeginDrag(const PointerEvent&) { }
    virtual void OnDrag(const PointerEvent&) { }
    virtual void OnEndDrag(const PointerEvent&) { }

    GameObject& gameObject() const { return *m_object; }
    GameObject* OwnerObject() const { return m_object; }

    template<class T> T* GetComponent() const;
    template<class T> T* GetComponentInParent() const;
    template<class T> T* GetComponentInChildren() const;

    // Runs the routine at once up to its first wait; it then belongs to this
    // component and ends when the component's object is destroyed.
    void StartCoroutine(Routine routine);
    // Calls `call` after `delay` seconds of game time; `name` labels it.
    void Invoke(std::string name, float delay, std::function<void()> call);

    bool IsAwake() const { return m_awake; }
    bool IsStarted() const { return m_started; }

private:
    friend class GameObject;
    friend class World;
    GameObject* m_object = nullptr;
    bool m_awake = false;
    bool m_started = false;
};

#define DUO_COMPONENT(ClassName)                                                                                       \
    std::unique_ptr<::duo::Component> Clone() const override { return std::make_unique<ClassName>(*this); }

}

#include "GameObject.h"

namespace duo {

template<class T, class... Args> T& GameObject::AddComponent(Args&&... args)
{
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template<class T> T* GameObject::GetComponent() const
{
    for (auto& component : m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
    return nullptr;
}

template<class T> T* GameObject::GetComponentInParent() const
{
    for (const GameObject* object = this; object; object = object->m_parent)
        if (auto* found = object->GetComponent<T>())
            return found;
    return nullptr;
}

template<class T> T* GameObject::GetComponentInChildren() const
{
    if (auto* found = GetComponent<T>())
        return found;
    for (auto& child : m_children)
        if (auto* found = child->GetComponentInChildren<T>())
            return found;
    return nullptr;
}

template<class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out) const
{
    for (auto& component : m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                out.push_back(found);
    for (auto& child : m_children)
        child->GetComponentsInChildren(out);
}


template<class T> T* Component::GetComponent() const { return m_object->GetComponent<T>(); }
template<class T> T* Component::GetComponentInParent() const { return m_object->GetComponentInParent<T>(); }
template<class T> T* Component::GetComponentInChildren() const { return m_object->GetComponentInChildren<T>(); }

}
