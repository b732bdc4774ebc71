// Base of everything a Ref can point at: scene objects and components.
#pragma once

#include <memory>

namespace duo {

// Shared between an object and the handles that point at it, so a handle can
// tell that its target is gone even after the target's memory is freed.
struct LifeToken {
    bool Alive = true;
};

class Object {
public:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : m_token(std::make_shared<LifeToken>()) { }
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_token->Alive = false; }

    bool IsAlive() const { return m_token->Alive; }
    const std::shared_ptr<LifeToken>& Token() const { return m_token; }

    // Destroy calls this at once; the memory is freed at the end of the frame.
    void MarkGone() { m_token->Alive = false; }

private:
    std::shared_ptr<LifeToken> m_token = std::make_shared<LifeToken>();
};

}
