/*
 * Keeps the objects of the open scene and drives their components through creation, fixed steps,
 * start and frame updates. Objects enter as roots, templates or clones; creation handlers then run
 * over what is shown, and only components already marked created reach the phase walks. Destroying
 * an object marks its subtree gone first and parks it in a graveyard, so pointers held by a
 * running walk stay readable until FreeDestroyed. The version raised by Changed ties these
 * together: the live list is reused just as long as it stands still.
 */
#include "SceneTree.h"

#include <algorithm>
#include <cassert>

#include "CloneContext.h"
#include "World.h"

namespace duo {

SceneObject& SceneTree::CreateRoot(std::string name)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->SetWorld(&m_world);
    m_roots.push_back(std::move(object));
    Changed();
    return *m_roots.back();
}

// Unlike CreateRoot this leaves the version alone, because neither the phases nor the lookups walk
// templates.
SceneObject& SceneTree::CreateTemplate(std::string name)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->SetWorld(&m_world);
    m_templates.push_back(std::move(object));
    return *m_templates.back();
}

// Compares addresses of the top objects only, so a child inside a template gives false.
bool SceneTree::HoldsTemplate(const SceneObject& root) const
{
    return std::any_of(m_templates.begin(), m_templates.end(), [&](auto& t) { return t.get() == &root; });
}

// Counts hidden objects and templates too, but nothing in the graveyard: a root with two children
// beside one lone template gives 4.
int SceneTree::ObjectCount() const
{
    std::function<int(const SceneObject&)> count = [&](const SceneObject& object) {
        int n = 1;
        for (int i = 0; i < object.ChildCount(); ++i)
            n += count(*object.Child(i));
        return n;
    };
    int total = 0;
    for (auto& root : m_roots)
        total += count(*root);
    for (auto& t : m_templates)
        total += count(*t);
    return total;
}

void SceneTree::Build(const std::function<void()>& build)
{
    // While this is set, CloneTemplate leaves its clones asleep, and the pass below wakes them
    // with the rest. It is cleared before that pass, so a clone made by a creation handler wakes
    // at once.
    m_building = true;
    build();
    m_building = false;
    // The size is read again each round, so a root added by a creation handler gets its turn too.
    for (size_t i = 0; i < m_roots.size(); ++i)
        RunCreationHandlers(*m_roots[i]);
}

void SceneTree::RunCreationHandlers(SceneObject& object)
{
    // Components under a hidden object stay uncreated; this must be called again once the object
    // is shown.
    if (!object.IsShown() || !object.IsAlive())
        return;
    // Creation handlers may add components or children; walk by index.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component* component = object.m_components[i].get();
        if (!component->m_created && component->IsAlive()) {
            // Set before OnCreate, so that a handler which leads back here for the same object
            // does not create the component twice. The version rises because the component now
            // belongs in the live list.
            component->m_created = true;
            Changed();
            component->OnCreate();
        }
    }
    for (size_t i = 0; i < object.m_children.size(); ++i)
        RunCreationHandlers(*object.m_children[i]);
}

void SceneTree::Clear()
{
    // Everything is marked before anything is freed, so no object torn down midway meets a
    // neighbour that still counts as alive.
    for (auto& root : m_roots)
        root->MarkTreeGone();
    for (auto& t : m_templates)
        t->MarkTreeGone();
    m_roots.clear();
    m_templates.clear();
    m_graveyard.clear();
}

// Lookups by name ---------------------------------------------------------------------------------

namespace {
SceneObject* FirstByName(SceneObject& object, std::string_view name)
{
    // A hidden object cuts off its whole subtree. The local flag is enough, since the walk down
    // has already tested each ancestor.
    if (!object.IsAlive() || !object.IsShownLocally())
        return nullptr;
    if (object.Name == name)
        return &object;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (SceneObject* found = FirstByName(*object.Child(i), name))
            return found;
    return nullptr;
}

void CollectByName(SceneObject& object, std::string_view name, std::vector<SceneObject*>& out, bool include_inactive)
{
    // The flag lifts only the test for hidden objects; dead ones are left out either way. A match
    // does not end the descent, and results are added to whatever the list already holds.
    if (!object.IsAlive() || (!include_inactive && !object.IsShownLocally()))
        return;
    if (object.Name == name)
        out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i)
        CollectByName(*object.Child(i), name, out, include_inactive);
}
}

SceneObject* SceneTree::FindByName(std::string_view name) const
{
    for (auto& root : m_roots)
        if (SceneObject* found = FirstByName(*root, name))
            return found;
    return nullptr;
}

void SceneTree::FindAllByName(std::string_view name, std::vector<SceneObject*>& out, bool include_inactive) const
{
    for (auto& root : m_roots)
        CollectByName(*root, name, out, include_inactive);
}

// Cloning and destruction -------------------------------------------------------------------------

// First the objects, so that references to any of them can be mapped.
std::unique_ptr<SceneObject> SceneTree::CloneObjects(const SceneObject& source, CloneContext& context)
{
    auto copy = std::make_unique<SceneObject>(source.Name);
    copy->LocalPosition = source.LocalPosition;
    copy->RotationZ = source.RotationZ;
    copy->LocalScale = source.LocalScale;
    copy->Width = source.Width;
    copy->Height = source.Height;
    copy->m_active = source.m_active;
    context.MapObject(&source, copy.get());
    copy->m_children.reserve(source.m_children.size());
    for (auto& child : source.m_children) {
        if (!child->IsAlive())
            continue;
        auto child_copy = CloneObjects(*child, context);
        // The parent is set by hand because the copy is not yet in the tree and does not go
        // through Adopt.
        child_copy->m_parent = copy.get();
        copy->m_children.push_back(std::move(child_copy));
    }
    return copy;
}

// Works in a fixed order: copy the objects, copy their components, settle the references, place
// the clone, and only then run creation handlers, which may look at any part of it. The parent
// must not be null.
SceneObject& SceneTree::CloneTemplate(const SceneObject& original, SceneObject* parent)
{
    assert(parent);
    CloneContext context;
    auto root = CloneObjects(original, context);

    // Then the components, whose copied references are noted by the context.
    for (auto& [source, copy] : context.Objects()) {
        copy->m_components.reserve(source->m_components.size());
        for (auto& component : source->m_components) {
            if (!component->IsAlive())
                continue;
            auto component_copy = component->Clone();
            component_copy->m_object = copy;
            context.Map(component.get(), component_copy.get());
            copy->m_components.push_back(std::move(component_copy));
        }
    }
    // Waits for the loop to end, because a component may refer to one that is copied after it.
    context.Finish();

    // Taken before the pointer is moved away; the object itself stays where it is in memory.
    SceneObject& placed = *root;
    parent->Adopt(std::move(root), parent->ChildCount());
    if (!placed.IsTemplate() && !m_building)
        RunCreationHandlers(placed);
    return placed;
}

void SceneTree::Destroy(SceneObject* object)
{
    // Destroying null or an object already gone does nothing, so repeated calls are harmless.
    if (!object || !object->IsAlive())
        return;
    Changed();
    object->MarkTreeGone();
    if (object->m_parent) {
        Bury(object->Detach());
        return;
    }
    // Without a parent the object must be a root or a template. Its pointer is moved to the
    // graveyard first, so the erase removes an empty slot and frees nothing.
    for (auto* list : {&m_roots, &m_templates}) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == object; });
        if (it != list->end()) {
            Bury(std::move(*it));
            list->erase(it);
            return;
        }
    }
}

// Frame phases ------------------------------------------------------------------------------------

namespace {
void CollectLiveIn(const SceneObject& object, std::vector<Component*>& out)
{
    if (!object.IsShownLocally() || !object.IsAlive())
        return;
    for (auto& component : object.Components())
        if (component->IsAlive() && component->IsCreated())
            out.push_back(component.get());
    for (int i = 0; i < object.ChildCount(); ++i)
        CollectLiveIn(*object.Child(i), out);
}
}

void SceneTree::CollectLive(std::vector<Component*>& out) const
{
    out.clear();
    for (auto& root : m_roots)
        CollectLiveIn(*root, out);
}

// The phases call the components of the tree as it stood when the phase
// began. A frame at rest changes nothing in the tree, so the list walked for
// the last phase serves again, and each component is known to be active in
// the hierarchy; once a hook changes the tree, each later call asks again.
template<class Call> void SceneTree::ForEachLive(Call call)
{
    std::vector<Component*> fresh;
    // False when a phase is started from a hook of another phase; the inner one then collects a
    // list of its own, and the outer list stays untouched.
    bool reuse = !m_liveBusy;
    std::vector<Component*>& live = reuse ? m_live : fresh;
    // For example, a list collected at version 7 serves each phase until a Destroy makes it 8; the
    // next phase then collects again.
    if (!reuse || m_liveVersion != m_version) {
        CollectLive(live);
        if (reuse)
            m_liveVersion = m_version;
    }
    long version = m_version;
    m_liveBusy = m_liveBusy || reuse;
    // Indexing, not iterators: nothing may refill the list while it is walked,
    // and a nested phase uses a list of its own.
    for (size_t i = 0; i < live.size(); ++i) {
        Component& component = *live[i];
        // A component destroyed with its object can still be asked, since the graveyard owns it.
        // FreeDestroyed must therefore not run during a walk.
        if (!component.IsAlive())
            continue;
        if (m_version != version && !component.Owner().IsShown())
            continue;
        call(component);
    }
    // Only the walk that took the shared list gives it back; a nested one must leave the flag set.
    if (reuse)
        m_liveBusy = false;
}

void SceneTree::FixedStep()
{
    ForEachLive([](Component& component) {
        if (component.m_started)
            component.OnFixedStep();
    });
}

// The flag is set before OnStart, so a nested call cannot start a component twice. Components
// woken by an OnStart are not in the list being walked and wait for another call.
int SceneTree::StartPending()
{
    int started = 0;
    ForEachLive([&started](Component& component) {
        if (!component.m_started) {
            component.m_started = true;
            ++started;
            component.OnStart();
        }
    });
    return started;
}

void SceneTree::RunFrameUpdates()
{
    ForEachLive([](Component& component) {
        if (component.m_started)
            component.OnFrame();
    });
}

// Free functions for game code --------------------------------------------------------------------

SceneTree& CurrentTree() { return World::Current()->Tree(); }
SceneObject* FindByName(std::string_view name) { return World::Current()->FindByName(name); }
SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent)
{
    return World::Current()->CloneTemplate(original, parent);
}
void Destroy(SceneObject* object) { World::Current()->Destroy(object); }

}
