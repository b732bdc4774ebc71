// The active scene's tree: its roots and the templates held beside them, the
// lookups over it and the answers they keep, cloning and destruction, and the
// live components that the frame phases call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Component.h"
#include "SceneObject.h"

namespace duo {

class CloneContext;
class World;

class SceneTree {
public:
    explicit SceneTree(World& world)
        : m_world(world)
    {
    }
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    SceneObject& CreateRoot(std::string name);
    SceneObject& CreateTemplate(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_roots; }
    bool HoldsTemplate(const SceneObject& root) const;
    int ObjectCount() const;

    // Runs a scene's builder. Its components are created only once the whole
    // tree is there, so that each can find the others.
    void Build(const std::function<void()>& build);
    bool IsBuilding() const { return m_building; }
    // Wakes components of an object that has become active in the hierarchy.
    void RunCreationHandlers(SceneObject& object);

    // Lookups over the active scene: only live, active objects, in tree order.
    SceneObject* FindByName(std::string_view name) const;
    void FindAllByName(std::string_view name, std::vector<SceneObject*>& out, bool include_inactive = false) const;
    template<class T> T* FindInScene() const;
    template<class T> std::vector<T*> FindAllInScene() const;

    // Clones a template (or any object) as the last child of `parent`, with
    // every component and field value; references into the original point
    // into the clone. The clones' creation handlers run before this returns.
    SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent);
    // Marks an object and its subtree gone at once; FreeDestroyed frees it.
    void Destroy(SceneObject* object);
    bool HasDestroyed() const { return !m_graveyard.empty(); }
    void FreeDestroyed() { m_graveyard.clear(); }

    // The frame phases, each over the live components in tree order.
    void FixedStep();
    // Returns how many components started.
    int StartPending();
    void RunFrameUpdates();

    // Counts every change to what the frame phases and lookups walk: objects
    // added, removed, moved or shown and hidden, and components added or woken.
    void Changed() { ++m_version; }
    long Version() const { return m_version; }
    // Marks every object gone and frees it, templates too.
    void Clear();

private:
    static std::unique_ptr<SceneObject> CloneObjects(const SceneObject& source, CloneContext& context);
    void CollectLive(std::vector<Component*>& out) const;
    template<class Call> void ForEachLive(Call call);
    template<class T> static T* FirstShown(const SceneObject& object);
    template<class T> static void AllShown(const SceneObject& object, std::vector<T*>& out);
    void Bury(std::unique_ptr<SceneObject> object) { m_graveyard.push_back(std::move(object)); }

    World& m_world;
    bool m_building = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<std::unique_ptr<SceneObject>> m_templates;
    std::vector<std::unique_ptr<SceneObject>> m_graveyard;
    long m_version = 0;

    // The created components of the active tree in tree order, as the frame
    // phases call them; walked again only after the tree has changed.
    std::vector<Component*> m_live;
    long m_liveVersion = -1;
    bool m_liveBusy = false;

    // The answers of the lookups by class, each as of the tree version it was
    // found in: every piece's setup asks for the same few classes while the
    // tree stays as it is.
    struct FoundOne {
        long Version = -1;
        void* Found = nullptr;
    };
    struct FoundAll {
        long Version = -1;
        std::vector<void*> Found;
    };
    mutable std::unordered_map<std::type_index, FoundOne> m_foundOne;
    mutable std::unordered_map<std::type_index, FoundAll> m_foundAll;
};

// Lookups walk the active part of the tree in order and skip inactive
// subtrees, whose objects are never active in the hierarchy; the first match
// ends the walk. Game code looks up often (every piece's setup, some waits
// once a frame), so a lookup must not cost a walk of the whole scene; and
// while the tree has not changed, the answer found last is the answer.
template<class T> T* SceneTree::FirstShown(const SceneObject& object)
{
    if (!object.m_active)
        return nullptr;
    for (auto& component : object.m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
    for (auto& child : object.m_children)
        if (auto* found = FirstShown<T>(*child))
            return found;
    return nullptr;
}

template<class T> void SceneTree::AllShown(const SceneObject& object, std::vector<T*>& out)
{
    if (!object.m_active)
        return;
    for (auto& component : object.m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                out.push_back(found);
    for (auto& child : object.m_children)
        AllShown(*child, out);
}

template<class T> T* SceneTree::FindInScene() const
{
    FoundOne& entry = m_foundOne[std::type_index(typeid(T))];
    if (entry.Version != m_version) {
        T* found = nullptr;
        for (auto& root : m_roots)
            if ((found = FirstShown<T>(*root)))
                break;
        entry.Found = found;
        entry.Version = m_version;
    }
    return static_cast<T*>(entry.Found);
}

template<class T> std::vector<T*> SceneTree::FindAllInScene() const
{
    FoundAll& entry = m_foundAll[std::type_index(typeid(T))];
    std::vector<T*> all;
    if (entry.Version != m_version) {
        for (auto& root : m_roots)
            AllShown(*root, all);
        entry.Found.assign(all.begin(), all.end());
        entry.Version = m_version;
        return all;
    }
    all.reserve(entry.Found.size());
    for (void* found : entry.Found)
        all.push_back(static_cast<T*>(found));
    return all;
}

// The lookups and changes game code makes, on the current world's tree.
SceneTree& CurrentTree();
template<class T> T* FindInScene() { return CurrentTree().FindInScene<T>(); }
template<class T> std::vector<T*> FindAllInScene() { return CurrentTree().FindAllInScene<T>(); }
SceneObject* FindByName(std::string_view name);
SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent);
void Destroy(SceneObject* object);

}
