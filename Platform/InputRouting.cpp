#include "InputRouting.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Component.h"
#include "SceneTree.h"
#include "TextEntry.h"
#include "World.h"

namespace duo {

namespace {
constexpr float DragThreshold = 10;
}

void InputRouting::PointerDown(Vec2 position) { m_queue.push_back({InputEvent::Down, position, {}}); }
void InputRouting::PointerMove(Vec2 position) { m_queue.push_back({InputEvent::Move, position, {}}); }
void InputRouting::PointerUp(Vec2 position) { m_queue.push_back({InputEvent::Up, position, {}}); }
void InputRouting::TypeText(std::string_view utf8) { m_queue.push_back({InputEvent::Text, {}, std::string(utf8)}); }
void InputRouting::KeyDown(KeyPress key) { m_queue.push_back({InputEvent::Key, {}, {}, key}); }
void InputRouting::QueueTap(SceneObject& object) { m_queue.push_back({InputEvent::Tap, {}, {}, {}, &object}); }

void InputRouting::Deliver()
{
    // A key's press lifts as the next frame begins, as a finger's quickest
    // press would: what the press reaches acts on the game as it stands
    // then, exactly as it would for the finger.
    if (m_pointer.Down && m_pointer.ByKey)
        HandleUp(m_pointer.Last);
    auto events = std::move(m_queue);
    m_queue.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        // Input that came after a key's press waits until it has lifted.
        if (m_pointer.Down && m_pointer.ByKey) {
            m_queue.insert(m_queue.begin(), std::make_move_iterator(events.begin() + static_cast<std::ptrdiff_t>(i)),
                std::make_move_iterator(events.end()));
            break;
        }
        InputEvent& event = events[i];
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
        case InputEvent::Key:
            HandleKey(event.Pressed);
            break;
        case InputEvent::Tap:
            if (SceneObject* target = event.Target.Get())
                TapObject(*target);
            break;
        }
    }
}

void InputRouting::Clear()
{
    m_queue.clear();
    m_pointer = {};
    m_focused = nullptr;
    m_keyFocus = nullptr;
}

void InputRouting::SetFocusedEntry(TextEntry* entry) { m_focused = entry; }

// Hit test --------------------------------------------------------------------------------------

namespace {
// Whether a point in the object's own units lies within its rect.
bool WithinRect(const SceneObject& object, Vec2 local)
{
    return std::abs(local.x) <= object.Width / 2 && std::abs(local.y) <= object.Height / 2;
}

bool IsPressTarget(const SceneObject& object)
{
    for (auto& component : object.Components())
        if (component->IsAlive() && component->IsPressTarget())
            return true;
    return false;
}

void PressTargetWalk(const SceneObject& object, Vec2 point, const SceneObject*& hit)
{
    if (!object.IsShownLocally() || !object.IsAlive())
        return;
    if (IsPressTarget(object) && WithinRect(object, object.LocalToWorld().Inverse().Apply(point)))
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
    // The pointer takes over from the keys; a key's own tap keeps the focus.
    if (!m_keyTap)
        m_keyFocus = nullptr;

    // A press anywhere but on the focused entry ends its editing.
    if (auto* entry = FocusedEntry(); entry && (!pressed || pressed != &entry->Owner()))
        entry->Unfocus();

    PointerEvent event {position, position};
    Send(pressed, HandlesDown, event);
}

void InputRouting::HandleMove(Vec2 position)
{
    // A pointer that moves while a key holds a press down does not drag it.
    if (!m_pointer.Down || m_pointer.ByKey)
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
        // Dragging something else than what was pressed lets go of the
        // press; dragging what was pressed keeps the press, but a drag is
        // never also a tap.
        if (m_pointer.Pressed.Get() != drag_target) {
            Send(m_pointer.Pressed.Get(), HandlesUp, event);
            m_pointer.Pressed = nullptr;
        }
        m_pointer.EligibleForTap = false;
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

// Reach ----------------------------------------------------------------------------------------

namespace {
bool Inside(const SceneObject* hit, const SceneObject& object)
{
    for (; hit; hit = hit->Parent())
        if (hit == &object)
            return true;
    return false;
}

bool OnCanvas(Vec2 point)
{
    return std::abs(point.x) <= World::CanvasWidth / 2 && std::abs(point.y) <= World::CanvasHeight / 2;
}

// The component of an object that takes presses of these kinds now, if any.
const Component* PressTaker(const SceneObject& object, unsigned mask)
{
    for (auto& component : object.Components())
        if (component->IsAlive() && (component->PointerHandlers() & mask) && component->AcceptsPressesNow())
            return component.get();
    return nullptr;
}

// One walk of the tree for every object at once: the press targets in draw
// order with their transforms inverted, and the objects that take presses
// with their centres, each transform composed once.
struct PressMap {
    struct Target {
        const SceneObject* Object;
        Affine ToLocal;
    };
    struct Taker {
        const SceneObject* Object;
        Vec2 Centre;
    };
    std::vector<Target> Targets;
    std::vector<Taker> Takers;

    void Walk(const SceneObject& object, const Affine& parent)
    {
        if (!object.IsShownLocally() || !object.IsAlive())
            return;
        Affine world = parent * Affine::Compose(object.LocalPosition, object.RotationZ, object.LocalScale);
        if (IsPressTarget(object))
            Targets.push_back({&object, world.Inverse()});
        if (PressTaker(object, HandlesTap | HandlesDrag))
            Takers.push_back({&object, world.Apply({0, 0})});
        for (int i = 0; i < object.ChildCount(); ++i)
            Walk(*object.Child(i), world);
    }

    const SceneObject* TopAt(Vec2 point) const
    {
        for (size_t i = Targets.size(); i-- > 0;)
            if (WithinRect(*Targets[i].Object, Targets[i].ToLocal.Apply(point)))
                return Targets[i].Object;
        return nullptr;
    }
};
}

bool InputRouting::IsReachable(const SceneObject& object) const
{
    if (!object.IsShown() || !object.IsAlive())
        return false;
    return Inside(PressTargetAt(object.LocalToWorld().Apply({0, 0})), object);
}

std::vector<SceneObject*> InputRouting::ObjectsTakingPresses() const
{
    PressMap map;
    for (auto& root : m_tree.Roots())
        map.Walk(*root, Affine {});
    std::vector<SceneObject*> found;
    for (const auto& taker : map.Takers)
        if (OnCanvas(taker.Centre) && Inside(map.TopAt(taker.Centre), *taker.Object))
            found.push_back(const_cast<SceneObject*>(taker.Object));
    return found;
}

std::vector<SceneObject*> InputRouting::TabWalk() const
{
    std::vector<SceneObject*> walk;
    for (SceneObject* object : ObjectsTakingPresses())
        if (const Component* taker = PressTaker(*object, HandlesTap); taker && taker->IsInTabWalk())
            walk.push_back(object);
    return walk;
}

// Keys ------------------------------------------------------------------------------------------

void InputRouting::WalkKeyFocus(int step)
{
    std::vector<SceneObject*> walk = TabWalk();
    if (walk.empty())
        return;
    int count = static_cast<int>(walk.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (walk[static_cast<size_t>(i)] == KeyFocus())
            at = i;
    int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    m_keyFocus = walk[static_cast<size_t>(next)];
}

bool InputRouting::TapAt(Vec2 position)
{
    if (m_pointer.Down)
        return false;
    m_keyTap = true;
    HandleDown(position);
    m_keyTap = false;
    m_pointer.ByKey = true;
    return true;
}

bool InputRouting::TapObject(const SceneObject& object)
{
    if (!IsReachable(object))
        return false;
    return TapAt(object.LocalToWorld().Apply({0, 0}));
}

namespace {
// Components in reverse draw order: what is drawn on top hears a key first.
void CollectKeyTakers(const SceneObject& object, std::vector<Ref<Component>>& out)
{
    if (!object.IsShownLocally() || !object.IsAlive())
        return;
    for (int i = object.ChildCount() - 1; i >= 0; --i)
        CollectKeyTakers(*object.Child(i), out);
    for (auto& component : object.Components())
        if (component->IsAlive() && component->IsCreated())
            out.emplace_back(component.get());
}
}

bool InputRouting::OfferKey(const KeyPress& key)
{
    std::vector<Ref<Component>> takers;
    const auto& roots = m_tree.Roots();
    for (size_t i = roots.size(); i-- > 0;)
        CollectKeyTakers(*roots[i], takers);
    for (auto& taker : takers)
        if (Component* component = taker.Get(); component && component->IsAlive() && component->OnKey(key))
            return true;
    return false;
}

void InputRouting::HandleKey(const KeyPress& key)
{
    // While text is typed the keys are the entry's; the text itself comes
    // as typed text.
    if (TextEntry* entry = FocusedEntry()) {
        switch (key.Name) {
        case KeyName::Backspace:
            entry->Backspace();
            return;
        case KeyName::Enter:
            entry->Submit();
            return;
        case KeyName::Escape:
            entry->Unfocus();
            return;
        case KeyName::Tab:
            entry->Unfocus();
            break;
        default:
            return;
        }
    }
    if (OfferKey(key))
        return;
    if (key.Control || key.Alt)
        return;
    switch (key.Name) {
    case KeyName::Tab:
        WalkKeyFocus(key.Shift ? -1 : 1);
        break;
    case KeyName::Enter:
    case KeyName::Space:
        if (SceneObject* focus = KeyFocus())
            TapObject(*focus);
        break;
    case KeyName::Escape:
        m_keyFocus = nullptr;
        break;
    default:
        break;
    }
}

}
