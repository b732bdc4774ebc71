// A node of the scene tree with a rect transform: position relative to the
// parent's centre (anchors and pivot are always the centre), rotation about the
// axis out of the screen, scale, and a width and height.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace duo {

class Component;
class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    std::string Name;
    Vec3 LocalPosition;
    float RotationZ = 0; // degrees, counter-clockwise
    Vec3 LocalScale {1, 1, 1};
    float Width = 100;
    float Height = 100;

    Vec2 AnchoredPosition() const { return {LocalPosition.x, LocalPosition.y}; }
    void SetAnchoredPosition(Vec2 p) { LocalPosition = {p.x, p.y, LocalPosition.z}; }
    void SetSize(float width, float height) { Width = width, Height = height; }

    // Transform from this object's local space to canvas space.
    Affine LocalToWorld() const;
    Vec3 Position() const;
    void SetPosition(Vec3 world);

    GameObject* Parent() const { return m_parent; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    GameObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Moves this object under `parent` as its last child. With `keep_world`
    // the object stays where it is on the screen; otherwise its local values
    // are kept and it moves with its new parent.
    void SetParent(GameObject* parent, bool keep_world = true);
    // A direct child by name, or a path of names such as "Board/Square12".
    GameObject* Find(std::string_view name_or_path) const;

    bool ActiveSelf() const { return m_active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    template<class T, class... Args> T& AddComponent(Args&&... args);
    template<class T> T* GetComponent() const;
    template<class T> T* GetComponentInParent() const;
    template<class T> T* GetComponentInChildren() const;
    template<class T> void GetComponentsInChildren(std::vector<T*>& out) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Creates a child object (for building scenes in code).
    GameObject& AddChild(std::string name);

    World* OwnerWorld() const { return m_world; }
    bool IsTemplate() const;

private:
    friend class World;
    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> Detach();
    void Adopt(std::unique_ptr<GameObject> child, int index);
    void SetWorld(World* world);
    void MarkTreeGone();

    World* m_world = nullptr;
    GameObject* m_parent = nullptr;
    bool m_active = true;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}

// Component.h completes the component lookups declared above.
#include "Component.h"
