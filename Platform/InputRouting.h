// Input as the backends deliver it, in canvas units: queued as it comes and
// handed on at the start of the next frame. A press goes to the topmost press
// target under the pointer; typed text goes to the focused text entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Math.h"
#include "PointerEvent.h"
#include "Ref.h"

namespace duo {

class SceneObject;
class SceneTree;
class TextEntry;

class InputRouting {
public:
    explicit InputRouting(const SceneTree& tree)
        : m_tree(tree)
    {
    }
    InputRouting(const InputRouting&) = delete;
    InputRouting& operator=(const InputRouting&) = delete;

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void TypeText(std::string_view utf8);
    void Backspace();
    void Enter();

    // Hands the events queued since the last frame to the components.
    void Deliver();
    // Forgets the queued events, the press under way and the focus.
    void Clear();

    // The topmost press target under a point, in draw order.
    SceneObject* PressTargetAt(Vec2 position) const;

    TextEntry* FocusedEntry() const { return m_focused.Get(); }
    void SetFocusedEntry(TextEntry* entry);

private:
    struct InputEvent {
        enum Kind { Down, Move, Up, Text, Erase, Submit } Type;
        Vec2 Position;
        std::string Utf8;
    };
    struct PointerState {
        bool Down = false;
        Vec2 PressPosition;
        Vec2 Last;
        Ref<SceneObject> Pressed;
        Ref<SceneObject> DragTarget;
        bool Dragging = false;
        bool EligibleForTap = false;
    };

    void HandleDown(Vec2 position);
    void HandleMove(Vec2 position);
    void HandleUp(Vec2 position);
    SceneObject* HandlerFor(SceneObject* hit, unsigned mask) const;
    void Send(SceneObject* target, unsigned mask, const PointerEvent& event);

    const SceneTree& m_tree;
    std::vector<InputEvent> m_queue;
    PointerState m_pointer;
    Ref<TextEntry> m_focused;
};

}
