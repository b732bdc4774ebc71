// Base of everything a Ref can point at: scene objects and components.
#pragma once

#include <cstddef>
#include <memory>

#include "ObjectPool.h"

namespace duo {

// Shared between an object and the handles that point at it, so a handle can
// tell that its target is gone even after the target's memory is freed.
struct LifeToken {
    bool Alive = true;
};

class RefTarget {
public:
    RefTarget() = default;
    // A copy is a new object with a life of its own.
    RefTarget(const RefTarget&) : m_token(NewToken()) { }
    RefTarget& operator=(const RefTarget&) { return *this; }
    virtual ~RefTarget() { m_token->Alive = false; }

    bool IsAlive() const { return m_token->Alive; }
    const std::shared_ptr<LifeToken>& Token() const { return m_token; }

    // Destroy calls this at once; the memory is freed at the end of the frame.
    void MarkGone() { m_token->Alive = false; }

    // Objects and their tokens come from the pool (ObjectPool.h).
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { pool::Free(memory, size); }

private:
    static std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(pool::Allocator<LifeToken>()); }
    std::shared_ptr<LifeToken> m_token = NewToken();
};

}
