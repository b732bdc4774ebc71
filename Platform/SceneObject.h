// A node of the scene tree with a rect transform: position relative to the
// parent's centre (anchors and pivot are always the centre), rotation about the
// axis out of the screen, scale, and a width and height.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"
#include "RefTarget.h"

namespace duo {

class Component;
class World;

class SceneObject : public RefTarget {
public:
    explicit SceneObject(std::string name = "SceneObject");
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string Name;
    Vec3 LocalPosition;
    float RotationZ = 0; // degrees, counter-clockwise
    Vec3 LocalScale {1, 1, 1};
    float Width = 100;
    float Height = 100;

    void SetAnchoredPosition(Vec2 p) { LocalPosition = {p.x, p.y, LocalPosition.z}; }
    void SetSize(float width, float height) { Width = width, Height = height; }

    // Transform from this object's local space to canvas space.
    Affine LocalToWorld() const;
    Vec3 Position() const;
    void SetPosition(Vec3 world);

    SceneObject* Parent() const { return m_parent; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    SceneObject* Child(int index) const;
    int ChildIndex() const;
    void SetChildIndex(int index);
    void MakeFirstChild() { SetChildIndex(0); }
    void MakeLastChild() { SetChildIndex(1 << 30); }
    // Moves this object under `parent` as its last child. With `keep_screen_place`
    // the object stays where it is on the screen; otherwise its local values
    // are kept and it moves with its new parent.
    void MoveUnder(SceneObject* parent, bool keep_screen_place = true);
    // A direct child by name, or a path of names such as "Board/Square12".
    SceneObject* FindChild(std::string_view name_or_path) const;

    bool IsShownLocally() const { return m_active; }
    bool IsShown() const;
    void SetShown(bool active);

    template<class T, class... Args> T& Add(Args&&... args);
    template<class T> T* Get() const;
    template<class T> T* FindUp() const;
    template<class T> T* FindInSubtree() const;
    template<class T> void CollectInSubtree(std::vector<T*>& out) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Creates a child object (for building scenes in code).
    SceneObject& AddChild(std::string name);

    World* OwnerWorld() const { return m_world; }
    bool IsTemplate() const;

private:
    friend class SceneTree;
    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach();
    void Adopt(std::unique_ptr<SceneObject> child, int index);
    void SetWorld(World* world);
    void MarkTreeGone();

    World* m_world = nullptr;
    SceneObject* m_parent = nullptr;
    bool m_active = true;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}

// Component.h completes the component lookups declared above.
#include "Component.h"
