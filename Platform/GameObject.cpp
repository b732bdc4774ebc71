/*
 * Keeps the scene tree and its transforms. Each parent owns its children and m_parent points back
 * up; transforms, activity and template status are worked out by climbing those links on each
 * call, with nothing cached. A move to another parent goes through Detach and Adopt, which hand
 * ownership over and carry the world pointer down the subtree. Changes to the tree or to activity
 * are reported through TreeChanged, and what becomes active is woken unless it belongs to a
 * template.
 */
#include "GameObject.h"

#include <algorithm>
#include <cassert>

#include "Component.h"
#include "World.h"

namespace duo {

GameObject::GameObject(std::string name)
    : Name(std::move(name))
{
}

GameObject::~GameObject()
{
    // Components go first: their destructors may still look at the tree.
    m_components.clear();
    m_children.clear();
}

Affine GameObject::LocalToWorld() const
{
    Affine local = Affine::Compose(LocalPosition, RotationZ, LocalScale);
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

Vec3 GameObject::Position() const
{
    Affine m = LocalToWorld();
    return {m.tx, m.ty, LocalPosition.z};
}

void GameObject::SetPosition(Vec3 world)
{
    Vec2 local {world.x, world.y};
    if (m_parent)
        local = m_parent->LocalToWorld().Inverse().Apply(local);
    // Only x and y go through the parent's inverse; z is stored as given, which matches Position
    // handing back the local z.
    LocalPosition = {local.x, local.y, world.z};
}

GameObject* GameObject::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

int GameObject::SiblingIndex() const
{
    if (!m_parent)
        return 0;
    auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    int from = SiblingIndex();
    // Clamping lets SetAsLastSibling pass 1 << 30. The index is the place after removal: moving A
    // in A B C D to 2 gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index)
        return;
    if (m_world)
        m_world->TreeChanged();
    auto self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(self));
}

std::unique_ptr<GameObject> GameObject::Detach()
{
    assert(m_parent);
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    assert(it != siblings.end());
    // Ownership leaves the vector before the erase, which would otherwise destroy this object.
    // m_world stays set until Adopt replaces it.
    auto self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    if (m_world)
        m_world->TreeChanged();
    return self;
}

void GameObject::Adopt(std::unique_ptr<GameObject> child, int index)
{
    child->m_parent = this;
    child->SetWorld(m_world);
    if (m_world)
        m_world->TreeChanged();
    index = std::clamp(index, 0, ChildCount());
    m_children.insert(m_children.begin() + index, std::move(child));
}

void GameObject::SetParent(GameObject* parent, bool keep_world)
{
    assert(parent && m_parent && "scene objects always have a parent below the roots");
    if (!parent || !m_parent || parent == this)
        return;
    for (GameObject* up = parent; up; up = up->m_parent)
        if (up == this)
            return; // never under its own subtree
    // Both are read before the move, since afterwards they would answer for the new parent.
    bool was_active = ActiveInHierarchy();
    Affine world = LocalToWorld();
    auto self = Detach();
    parent->Adopt(std::move(self), parent->ChildCount());
    if (keep_world) {
        Affine inverse = parent->LocalToWorld().Inverse();
        // The new parent's inverse turns the old canvas transform into local values: canvas x 150
        // under an unturned parent at x 100 with scale 2 becomes 25.
        Affine local = inverse * world;
        float z = LocalPosition.z;
        LocalPosition = {local.tx, local.ty, z};
        RotationZ = local.RotationDegrees();
        float sx = local.ScaleX();
        float sy = local.ScaleY();
        LocalScale = {sx, sy, LocalScale.z};
    }
    if (!was_active && ActiveInHierarchy() && m_world && !IsTemplate())
        m_world->Awaken(*this);
}

GameObject* GameObject::Find(std::string_view name_or_path) const
{
    auto slash = name_or_path.find('/');
    std::string_view head = name_or_path.substr(0, slash);
    // When two children share the name and the first lacks the rest of the path, the search goes
    // on with the second.
    for (auto& child : m_children) {
        if (child->IsAlive() && child->Name == head) {
            if (slash == std::string_view::npos)
                return child.get();
            if (auto* found = child->Find(name_or_path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* object = this; object; object = object->m_parent)
        if (!object->m_active)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (m_active == active)
        return;
    // Read before the flag changes, so only a real change to active wakes the subtree; under an
    // inactive parent nothing is woken.
    bool was = ActiveInHierarchy();
    m_active = active;
    if (m_world)
        m_world->TreeChanged();
    if (!was && ActiveInHierarchy() && m_world && !IsTemplate() && !m_world->IsBuilding())
        m_world->Awaken(*this);
}

GameObject& GameObject::AddChild(std::string name)
{
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    Adopt(std::move(child), ChildCount());
    return ref;
}

bool GameObject::IsTemplate() const
{
    const GameObject* root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (!m_world)
        return true;
    for (auto& t : m_world->m_templates)
        if (t.get() == root)
            return true;
    return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    component->m_object = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    if (m_world)
        m_world->TreeChanged();
    if (m_world && !m_world->IsBuilding() && ActiveInHierarchy() && !IsTemplate()) {
        // Awake comes last, with the owner set and the component in the list. The reference stays
        // good if Awake attaches more, because the vector holds pointers.
        ref.m_awake = true;
        ref.Awake();
    }
    return ref;
}

void GameObject::SetWorld(World* world)
{
    m_world = world;
    for (auto& child : m_children)
        child->SetWorld(world);
}

void GameObject::MarkTreeGone()
{
    // Only marks: the nodes stay owned and linked where they are, so loops over them can go on and
    // test IsAlive.
    if (m_world)
        m_world->TreeChanged();
    MarkGone();
    for (auto& component : m_components)
        component->MarkGone();
    for (auto& child : m_children)
        child->MarkTreeGone();
}

}
