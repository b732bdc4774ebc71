#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Component.h"

namespace duo {

// A press target's action. Listeners bound in the scene (Bind) are part of the
// scene and are copied with a template; listeners added at run time
// (AddPressListener) are the only ones RemoveAddedPressListeners removes.
class Button : public Component {
public:
    DUO_COMPONENT(Button)

    Button() = default;
    // A clone keeps the scene's bindings (pointed at its own parts) but not the
    // run-time listeners, whose closures belong to the original.
    Button(const Button& other)
        : Component(other)
        , Enabled(other.Enabled)
        , InTabWalk(other.InTabWalk)
        , SpokenName(other.SpokenName)
        , m_bound(other.m_bound)
    {
    }

    bool Enabled = true;
    // Whether Tab walks to this button.
    bool InTabWalk = true;
    // What a screen reader says for it; when empty, the text of its first
    // shown label.
    std::string SpokenName;

    template<class T> void Bind(T* target, void (T::*action)())
    {
        m_bound.push_back({Ref<Component>(target), [action](Component& c) { (static_cast<T&>(c).*action)(); }});
    }
    void AddPressListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAddedPressListeners() { m_listeners.clear(); }
    int PressListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Runs every listener, as a completed press does.
    void Press();

    unsigned PointerHandlers() const override { return HandlesDown | HandlesUp | HandlesTap; }
    void OnTap(const PointerEvent&) override;
    bool AcceptsPressesNow() const override { return Enabled; }
    bool IsInTabWalk() const override { return InTabWalk; }
    std::string SpokenText() const override;

private:
    struct BoundCall {
        Ref<Component> Target;
        std::function<void(Component&)> Call;
    };
    std::vector<BoundCall> m_bound;
    std::vector<std::function<void()>> m_listeners;
};

}
