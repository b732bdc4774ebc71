// Input as the backends deliver it, in canvas units: queued as it comes and
// handed on at the start of the next frame. A press goes to the topmost press
// target under the pointer; typed text goes to the focused text entry. A key
// goes to the focused text entry, else to the components that take keys,
// topmost first; a key none of them takes moves or presses the key focus
// (Tab, Shift+Tab, Enter, Space, Escape).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "KeyPress.h"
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
    void KeyDown(KeyPress key);
    void Backspace() { KeyDown(KeyPress::Named(KeyName::Backspace)); }
    void Enter() { KeyDown(KeyPress::Named(KeyName::Enter)); }

    // Hands the events queued since the last frame to the components.
    void Deliver();
    // Forgets the queued events, the press under way and the focus.
    void Clear();
    // Whether events wait for the next frame.
    bool HasQueued() const { return !m_queue.empty(); }
    // Whether a press (or a drag) is under way.
    bool IsPointerHeld() const { return m_pointer.Down; }

    // The topmost press target under a point, in draw order.
    SceneObject* PressTargetAt(Vec2 position) const;
    // Whether a press at the object's centre reaches it: the topmost press
    // target there is the object or lies inside it.
    bool IsReachable(const SceneObject& object) const;
    // Every shown object that a press can reach now, in tree order: one with
    // a component that takes taps or drags and takes presses now, whose
    // centre is on the canvas and reachable.
    std::vector<SceneObject*> ObjectsTakingPresses() const;
    // Those of them that take taps and that Tab walks to, in tree order.
    std::vector<SceneObject*> TabWalk() const;

    TextEntry* FocusedEntry() const { return m_focused.Get(); }
    void SetFocusedEntry(TextEntry* entry);

    // The key focus: what Enter and Space press and a focus ring shows. A
    // press of the pointer ends it.
    SceneObject* KeyFocus() const { return m_keyFocus.Get(); }
    void SetKeyFocus(SceneObject* object) { m_keyFocus = object; }
    // Moves the key focus one step along the Tab walk (+1 or -1), from the
    // first or the last object when the focus is not on the walk.
    void WalkKeyFocus(int step);
    // A key's press at a point, as a finger's quickest press gives one: down
    // now, up as the next frame begins, so that what it presses acts when a
    // finger's press would have. Input that comes meanwhile waits for the
    // up; a pointer moving meanwhile drags nothing. Refused (false) while the
    // pointer is held.
    bool TapAt(Vec2 position);
    // A tap at the object's centre when a press there reaches it.
    bool TapObject(const SceneObject& object);
    // The same at the start of the next frame, for presses that come from
    // outside the game (a screen reader's button).
    void QueueTap(SceneObject& object);

private:
    struct InputEvent {
        enum Kind { Down, Move, Up, Text, Key, Tap } Type;
        Vec2 Position;
        std::string Utf8;
        KeyPress Pressed {};
        Ref<SceneObject> Target {};
    };
    struct PointerState {
        bool Down = false;
        Vec2 PressPosition;
        Vec2 Last;
        Ref<SceneObject> Pressed;
        Ref<SceneObject> DragTarget;
        bool Dragging = false;
        bool EligibleForTap = false;
        // Held by a key's press (TapAt), not by a pointer.
        bool ByKey = false;
    };

    void HandleDown(Vec2 position);
    void HandleMove(Vec2 position);
    void HandleUp(Vec2 position);
    void HandleKey(const KeyPress& key);
    bool OfferKey(const KeyPress& key);
    SceneObject* HandlerFor(SceneObject* hit, unsigned mask) const;
    void Send(SceneObject* target, unsigned mask, const PointerEvent& event);

    const SceneTree& m_tree;
    std::vector<InputEvent> m_queue;
    PointerState m_pointer;
    Ref<TextEntry> m_focused;
    Ref<SceneObject> m_keyFocus;
    bool m_keyTap = false;
};

}
