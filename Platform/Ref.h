// Weak handles between components and scene objects. A Ref reads as none once
// its target has been destroyed, so nothing ever follows a dangling pointer.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "RefTarget.h"

namespace duo {

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;

    void* RawTarget() const { return (m_token && m_token->Alive) ? m_target : nullptr; }

protected:
    void Assign(void* target, const std::shared_ptr<LifeToken>& token)
    {
        m_target = target;
        m_token = token;
    }

private:
    friend class CloneContext;
    void* m_target = nullptr;
    std::shared_ptr<LifeToken> m_token;
};

// Every game class derives from RefTarget through single inheritance only, so a
// T* and the RefTarget* of the same thing share one address; cloning relies on it.
template<class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    template<class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target)
    {
        if (target)
            Assign(static_cast<void*>(static_cast<T*>(target)), static_cast<const RefTarget*>(target)->Token());
    }
    template<class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other)
        : Ref(other.Get())
    {
    }

    T* Get() const { return static_cast<T*>(RawTarget()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}
