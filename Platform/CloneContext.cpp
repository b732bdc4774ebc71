/*
 * Redirects references inside a cloned template to the clone's own parts. While a context is
 * active, the Ref copy constructor reports each copy to it, and Finish later rewrites the copies
 * whose target was mapped to a clone.
 */
#include "CloneContext.h"

#include <algorithm>

#include "SceneObject.h"

namespace duo {

namespace {
CloneContext* g_active = nullptr;

// The lists of finished contexts, emptied but keeping their room: clones are
// made in bursts (a marker on every destination), and each would otherwise
// allocate its lists anew.
struct Lists {
    std::vector<std::pair<const void*, RefTarget*>> Map;
    std::vector<RefBase*> Copied;
    std::vector<std::pair<const SceneObject*, SceneObject*>> Objects;
};
std::vector<Lists>& Spare()
{
    static std::vector<Lists> spare;
    return spare;
}
}

RefBase::RefBase(const RefBase& other)
    : m_target(other.m_target)
    , m_token(other.m_token)
{
    if (g_active)
        g_active->Note(this);
}

// Contexts nest through m_previous, so they have to end in the reverse order of their creation.
CloneContext::CloneContext()
    : m_previous(g_active)
{
    g_active = this;
    if (auto& spare = Spare(); !spare.empty()) {
        m_map = std::move(spare.back().Map);
        m_copied = std::move(spare.back().Copied);
        m_objects = std::move(spare.back().Objects);
        spare.pop_back();
    }
}

CloneContext::~CloneContext()
{
    g_active = m_previous;
    m_map.clear();
    m_copied.clear();
    m_objects.clear();
    Spare().push_back({std::move(m_map), std::move(m_copied), std::move(m_objects)});
}

void CloneContext::MapObject(const SceneObject* original, SceneObject* clone)
{
    Map(original, clone);
    m_objects.emplace_back(original, clone);
}

void CloneContext::Finish()
{
    auto by_original = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Sorting allows the binary search below but loses the cloning order, which m_objects still
    // keeps.
    std::sort(m_map.begin(), m_map.end(), by_original);
    for (RefBase* ref : m_copied) {
        if (!ref->m_target)
            continue;
        auto it = std::lower_bound(m_map.begin(), m_map.end(), std::pair<const void*, RefTarget*>(ref->m_target, nullptr),
                                   by_original);
        // A target outside the template has no entry, so that reference goes on pointing where the
        // original did.
        if (it != m_map.end() && it->first == ref->m_target) {
            ref->m_target = it->second;
            ref->m_token = it->second->Token();
        }
    }
    m_copied.clear();
}

}
