#include "CloneContext.h"

namespace duo {

namespace {
CloneContext* g_active = nullptr;
}

RefBase::RefBase(const RefBase& other)
    : m_target(other.m_target)
    , m_token(other.m_token)
{
    if (g_active)
        g_active->Note(this);
}

CloneContext::CloneContext()
    : m_previous(g_active)
{
    g_active = this;
}

CloneContext::~CloneContext() { g_active = m_previous; }

CloneContext* CloneContext::Active() { return g_active; }

void CloneContext::Map(const Object* original, Object* clone) { m_map[original] = clone; }

void CloneContext::Finish()
{
    for (RefBase* ref : m_copied) {
        auto it = m_map.find(ref->m_target);
        if (it != m_map.end()) {
            ref->m_target = it->second;
            ref->m_token = it->second->Token();
        }
    }
    m_copied.clear();
}

}
