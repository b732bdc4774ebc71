/*
 * Keeps the scene tree: a parent owns its children and components, and a child points back to its
 * parent without owning it. Moves between parents go through Detach and Adopt, which hand over the
 * ownership and set the back pointer and the world. Changes to the structure or to what is shown
 * are reported to the world's tree with Changed. Creation handlers run when an object goes from
 * hidden to shown, or at once for a component attached to a shown object, but not for templates.
 */
#include "SceneObject.h"

#include <algorithm>
#include <cassert>

#include "Component.h"
#include "World.h"

namespace duo {

SceneObject::SceneObject(std::string name)
    : Name(std::move(name))
{
}

SceneObject::~SceneObject()
{
    // Components go first: their destructors may still look at the tree.
    m_components.clear();
    m_children.clear();
}

// Worked out anew on each call by climbing to the root. The parent's transform stands on the left,
// so the local one is applied first.
Affine SceneObject::LocalToWorld() const
{
    Affine local = Affine::Compose(LocalPosition, RotationZ, LocalScale);
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

// Only x and y go through the parents; z is the local value, and SetPosition stores it back
// unchanged.
Vec3 SceneObject::Position() const
{
    Affine m = LocalToWorld();
    return {m.tx, m.ty, LocalPosition.z};
}

void SceneObject::SetPosition(Vec3 world)
{
    Vec2 local {world.x, world.y};
    if (m_parent)
        local = m_parent->LocalToWorld().Inverse().Apply(local);
    LocalPosition = {local.x, local.y, world.z};
}

SceneObject* SceneObject::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

// A root gives 0, the same as a first child.
int SceneObject::ChildIndex() const
{
    if (!m_parent)
        return 0;
    auto& children = m_parent->m_children;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

// The index is the final place, counted without the object itself: moving B to 2 in A B C D leaves
// A C D, then gives A C B D. Clamping lets MakeLastChild pass a huge index.
void SceneObject::SetChildIndex(int index)
{
    if (!m_parent)
        return;
    auto& children = m_parent->m_children;
    int from = ChildIndex();
    index = std::clamp(index, 0, static_cast<int>(children.size()) - 1);
    if (from == index)
        return;
    if (m_world)
        m_world->Tree().Changed();
    auto self = std::move(children[static_cast<size_t>(from)]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + index, std::move(self));
}

// The caller must keep the result, or the object and its subtree are destroyed. The world pointer
// stays as it was until Adopt sets it.
std::unique_ptr<SceneObject> SceneObject::Detach()
{
    assert(m_parent);
    auto& children = m_parent->m_children;
    auto it = std::find_if(children.begin(), children.end(), [this](auto& c) { return c.get() == this; });
    assert(it != children.end());
    auto self = std::move(*it);
    children.erase(it);
    m_parent = nullptr;
    if (m_world)
        m_world->Tree().Changed();
    return self;
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> child, int index)
{
    child->m_parent = this;
    child->SetWorld(m_world);
    if (m_world)
        m_world->Tree().Changed();
    index = std::clamp(index, 0, ChildCount());
    m_children.insert(m_children.begin() + index, std::move(child));
}

void SceneObject::MoveUnder(SceneObject* parent, bool keep_screen_place)
{
    assert(parent && m_parent && "scene objects always have a parent below the roots");
    if (!parent || !m_parent || parent == this)
        return;
    // A loop of parents would make the subtree own itself and the climbs to the root endless.
    for (SceneObject* up = parent; up; up = up->m_parent)
        if (up == this)
            return; // never under its own subtree
    // Both values depend on the old parent chain, so they must be read before Detach cuts it.
    bool was_active = IsShown();
    Affine world = LocalToWorld();
    auto self = Detach();
    parent->Adopt(std::move(self), parent->ChildCount());
    if (keep_screen_place) {
        Affine inverse = parent->LocalToWorld().Inverse();
        // Undoing the new parent's transform gives the local one: an object at x 110 under an
        // unrotated, unscaled parent at x 100 gets local x 10.
        Affine local = inverse * world;
        float z = LocalPosition.z;
        LocalPosition = {local.tx, local.ty, z};
        RotationZ = local.RotationDegrees();
        float sx = local.ScaleX();
        float sy = local.ScaleY();
        LocalScale = {sx, sy, LocalScale.z};
    }
    if (!was_active && IsShown() && m_world && !IsTemplate())
        m_world->Tree().RunCreationHandlers(*this);
}

// Objects marked gone can still be in the list, so they are skipped. If one child with the right
// name lacks the rest of the path, the next child of that name is tried.
SceneObject* SceneObject::FindChild(std::string_view name_or_path) const
{
    auto slash = name_or_path.find('/');
    std::string_view head = name_or_path.substr(0, slash);
    for (auto& child : m_children) {
        if (child->IsAlive() && child->Name == head) {
            if (slash == std::string_view::npos)
                return child.get();
            if (auto* found = child->FindChild(name_or_path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

bool SceneObject::IsShown() const
{
    for (const SceneObject* object = this; object; object = object->m_parent)
        if (!object->m_active)
            return false;
    return true;
}

void SceneObject::SetShown(bool active)
{
    if (m_active == active)
        return;
    // Read before the flag changes. Switching on an object below a hidden parent leaves it hidden,
    // so no handlers run then.
    bool was = IsShown();
    m_active = active;
    if (m_world)
        m_world->Tree().Changed();
    if (!was && IsShown() && m_world && !IsTemplate() && !m_world->Tree().IsBuilding())
        m_world->Tree().RunCreationHandlers(*this);
}

SceneObject& SceneObject::AddChild(std::string name)
{
    auto child = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *child;
    Adopt(std::move(child), ChildCount());
    return ref;
}

bool SceneObject::IsTemplate() const
{
    const SceneObject* root = this;
    while (root->m_parent)
        root = root->m_parent;
    // An object outside any world counts as a template, which keeps its creation handlers from
    // running.
    if (!m_world)
        return true;
    return m_world->Tree().HoldsTemplate(*root);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component)
{
    component->m_object = this;
    // Stays valid when OnCreate attaches more components, since the vector holds pointers and only
    // those move.
    Component& ref = *component;
    m_components.push_back(std::move(component));
    if (m_world)
        m_world->Tree().Changed();
    if (m_world && !m_world->Tree().IsBuilding() && IsShown() && !IsTemplate()) {
        ref.m_created = true;
        ref.OnCreate();
    }
    return ref;
}

void SceneObject::SetWorld(World* world)
{
    m_world = world;
    for (auto& child : m_children)
        child->SetWorld(world);
}

// Ends the life of the whole subtree for its handles at once, but frees nothing and leaves the
// lists intact.
void SceneObject::MarkTreeGone()
{
    if (m_world)
        m_world->Tree().Changed();
    MarkGone();
    for (auto& component : m_components)
        component->MarkGone();
    for (auto& child : m_children)
        child->MarkTreeGone();
}

}
