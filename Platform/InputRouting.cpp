#include "InputRouting.h"

#include <cmath>

#include "Component.h"
#include "SceneTree.h"
#include "TextEntry.h"

namespace duo {

namespace {
constexpr float DragThreshold = 10;
}

void InputRouting::PointerDown(Vec2 position) { m_queue.push_back({InputEvent::Down, position, {}}); }
void InputRouting::PointerMove(Vec2 position) { m_queue.push_back({InputEvent::Move, position, {}}); }
void InputRouting::PointerUp(Vec2 position) { m_queue.push_back({InputEvent::Up, position, {}}); }
void InputRouting::TypeText(std::string_view utf8) { m_queue.push_back({InputEvent::Text, {}, std::string(utf8)}); }
void InputRouting::Backspace() { m_queue.push_back({InputEvent::Erase, {}, {}}); }
void InputRouting::Enter() { m_queue.push_back({InputEvent::Submit, {}, {}}); }

void InputRouting::Deliver()
{
    auto events = std::move(m_queue);
    m_queue.clear();
    for (auto& event : events) {
        switch (event.Type) {
        case InputEvent::Down:
            HandleDown(event.Position);
            break;
        case InputEvent::Move:
            HandleMove(event.Position);
            break;
        case InputEvent::Up:
            HandleUp(event.Position);
            break;
        case InputEvent::Text:
            if (auto* entry = FocusedEntry())
                entry->Type(event.Utf8);
            break;
        case InputEvent::Erase:
            if (auto* entry = FocusedEntry())
                entry->Backspace();
            break;
        case InputEvent::Submit:
            if (auto* entry = FocusedEntry())
                entry->Submit();
            break;
        }
    }
}

void InputRouting::Clear()
{
    m_queue.clear();
    m_pointer = {};
    m_focused = nullptr;
}

void InputRouting::SetFocusedEntry(TextEntry* entry) { m_focused = entry; }

// Hit test --------------------------------------------------------------------------------------

namespace {
bool Contains(const SceneObject& object, Vec2 point)
{
    Vec2 local = object.LocalToWorld().Inverse().Apply(point);
    return std::abs(local.x) <= object.Width / 2 && std::abs(local.y) <= object.Height / 2;
}

void PressTargetWalk(const SceneObject& object, Vec2 point, const SceneObject*& hit)
{
    if (!object.IsShownLocally() || !object.IsAlive())
        return;
    bool target = false;
    for (auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        if (component->IsPressTarget())
            target = true;
    }
    if (target && Contains(object, point))
        hit = &object;
    for (int i = 0; i < object.ChildCount(); ++i)
        PressTargetWalk(*object.Child(i), point, hit);
}
}

SceneObject* InputRouting::PressTargetAt(Vec2 position) const
{
    const SceneObject* hit = nullptr;
    for (auto& root : m_tree.Roots())
        PressTargetWalk(*root, position, hit);
    return const_cast<SceneObject*>(hit);
}

// Pointer ---------------------------------------------------------------------------------------

SceneObject* InputRouting::HandlerFor(SceneObject* hit, unsigned mask) const
{
    for (SceneObject* object = hit; object; object = object->Parent())
        for (auto& component : object->Components())
            if (component->IsAlive() && (component->PointerHandlers() & mask))
                return object;
    return nullptr;
}

void InputRouting::Send(SceneObject* target, unsigned mask, const PointerEvent& event)
{
    if (!target || !target->IsAlive())
        return;
    std::vector<Component*> handlers;
    for (auto& component : target->Components())
        if (component->IsAlive() && (component->PointerHandlers() & mask))
            handlers.push_back(component.get());
    for (Component* component : handlers) {
        if (!component->IsAlive())
            continue;
        switch (mask) {
        case HandlesDown:
            component->OnPointerDown(event);
            break;
        case HandlesUp:
            component->OnPointerUp(event);
            break;
        case HandlesTap:
            component->OnTap(event);
            break;
        default:
            break;
        }
    }
}

void InputRouting::HandleDown(Vec2 position)
{
    if (m_pointer.Down)
        HandleUp(m_pointer.Last);
    SceneObject* hit = PressTargetAt(position);
    SceneObject* pressed = HandlerFor(hit, HandlesDown);
    if (!pressed)
        pressed = HandlerFor(hit, HandlesTap);
    m_pointer = {};
    m_pointer.Down = true;
    m_pointer.PressPosition = position;
    m_pointer.Last = position;
    m_pointer.Pressed = pressed;
    m_pointer.DragTarget = HandlerFor(hit, HandlesDrag);
    m_pointer.EligibleForTap = true;

    // A press anywhere but on the focused entry ends its editing.
    if (auto* entry = FocusedEntry(); entry && (!pressed || pressed != &entry->Owner()))
        entry->Unfocus();

    PointerEvent event {position, position};
    Send(pressed, HandlesDown, event);
}

void InputRouting::HandleMove(Vec2 position)
{
    if (!m_pointer.Down)
        return;
    PointerEvent event {position, m_pointer.PressPosition};
    m_pointer.Last = position;
    SceneObject* drag_target = m_pointer.DragTarget.Get();
    if (!drag_target)
        return;
    if (!m_pointer.Dragging) {
        Vec2 moved = position - m_pointer.PressPosition;
        if (moved.x * moved.x + moved.y * moved.y < DragThreshold * DragThreshold)
            return;
        m_pointer.Dragging = true;
        for (auto& component : drag_target->Components())
            if (component->IsAlive() && (component->PointerHandlers() & HandlesDrag))
                component->OnDragStart(event);
        // Dragging something else than what was pressed lets go of the press.
        if (m_pointer.Pressed.Get() != drag_target) {
            Send(m_pointer.Pressed.Get(), HandlesUp, event);
            m_pointer.Pressed = nullptr;
            m_pointer.EligibleForTap = false;
        }
    }
    for (auto& component : drag_target->Components())
        if (component->IsAlive() && (component->PointerHandlers() & HandlesDrag))
            component->OnDragMove(event);
}

void InputRouting::HandleUp(Vec2 position)
{
    if (!m_pointer.Down)
        return;
    if (!(position == m_pointer.Last))
        HandleMove(position);
    PointerEvent event {position, m_pointer.PressPosition};
    SceneObject* pressed = m_pointer.Pressed.Get();
    Send(pressed, HandlesUp, event);
    if (pressed && m_pointer.EligibleForTap) {
        SceneObject* under = HandlerFor(PressTargetAt(position), HandlesTap);
        if (under == pressed)
            Send(pressed, HandlesTap, event);
    }
    if (m_pointer.Dragging)
        if (SceneObject* drag_target = m_pointer.DragTarget.Get())
            for (auto& component : drag_target->Components())
                if (component->IsAlive() && (component->PointerHandlers() & HandlesDrag))
                    component->OnDragEnd(event);
    m_pointer = {};
}

}
