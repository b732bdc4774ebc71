#include "World.h"

#include <algorithm>
#include <cassert>

#include "CloneContext.h"
#include "Log.h"
#include "TextEntry.h"

namespace duo {

namespace {
World* g_current = nullptr;
constexpr double TimeEpsilon = 1e-6;
constexpr float DragThreshold = 10;
constexpr int MaxFixedStepsPerFrame = 8;
}

double RoutineGameTime() { return g_current ? g_current->GameClock().GameTime : 0; }
double RoutineRealTime() { return g_current ? g_current->GameClock().RealTime : 0; }
long RoutineFrame() { return g_current ? g_current->GameClock().Frame : 0; }

World::World()
{
    if (!g_current)
        g_current = this;
}

World::~World()
{
    ClearScene();
    if (g_current == this)
        g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::SetCurrent(World* world) { g_current = world; }

void World::RegisterScene(std::string name, SceneBuilder builder) { m_scenes[std::move(name)] = std::move(builder); }

void World::OpenScene(const std::string& name)
{
    if (!m_scenes.contains(name)) {
        Log::Error("There is no scene named \"" + name + "\"; staying on \"" + m_sceneName + "\".");
        return;
    }
    m_pendingScene = name;
}

bool World::OpenSceneNow(const std::string& name)
{
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        Log::Error("There is no scene named \"" + name + "\".");
        return false;
    }
    World* previous = g_current;
    g_current = this;
    ClearScene();
    m_sceneName = name;
    ++m_sceneLoads;
    m_building = true;
    it->second(*this);
    m_building = false;
    for (size_t i = 0; i < m_roots.size(); ++i)
        RunCreationHandlers(*m_roots[i]);
    g_current = previous ? previous : this;
    return true;
}

void World::ClearScene()
{
    TreeChanged();
    for (auto& entry : m_routines)
        entry.Handle.destroy();
    m_routines.clear();
    m_tweens.clear();
    m_delayed.clear();
    m_input.clear();
    m_pointer = {};
    m_focused = nullptr;
    for (auto& root : m_roots)
        root->MarkTreeGone();
    for (auto& t : m_templates)
        t->MarkTreeGone();
    m_roots.clear();
    m_templates.clear();
    m_graveyard.clear();
}

SceneObject& World::CreateRoot(std::string name)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->SetWorld(this);
    m_roots.push_back(std::move(object));
    TreeChanged();
    return *m_roots.back();
}

SceneObject& World::CreateTemplate(std::string name)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->SetWorld(this);
    m_templates.push_back(std::move(object));
    return *m_templates.back();
}

void World::RunCreationHandlers(SceneObject& object)
{
    if (!object.IsShown() || !object.IsAlive())
        return;
    // Creation handlers may add components or children; walk by index.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component* component = object.m_components[i].get();
        if (!component->m_created && component->IsAlive()) {
            component->m_created = true;
            TreeChanged();
            component->OnCreate();
        }
    }
    for (size_t i = 0; i < object.m_children.size(); ++i)
        RunCreationHandlers(*object.m_children[i]);
}

// First the objects, so that references to any of them can be mapped.
std::unique_ptr<SceneObject> World::CloneObjects(const SceneObject& source, CloneContext& context)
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
        child_copy->m_parent = copy.get();
        copy->m_children.push_back(std::move(child_copy));
    }
    return copy;
}

SceneObject& World::CloneTemplate(const SceneObject& original, SceneObject* parent)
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
    context.Finish();

    SceneObject& placed = *root;
    parent->Adopt(std::move(root), parent->ChildCount());
    if (!placed.IsTemplate() && !m_building)
        RunCreationHandlers(placed);
    return placed;
}

void World::Destroy(SceneObject* object)
{
    if (!object || !object->IsAlive())
        return;
    TreeChanged();
    object->MarkTreeGone();
    if (object->m_parent) {
        Bury(object->Detach());
        return;
    }
    for (auto* list : {&m_roots, &m_templates}) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == object; });
        if (it != list->end()) {
            Bury(std::move(*it));
            list->erase(it);
            return;
        }
    }
}

namespace {
SceneObject* FirstByName(SceneObject& object, std::string_view name)
{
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
    if (!object.IsAlive() || (!include_inactive && !object.IsShownLocally()))
        return;
    if (object.Name == name)
        out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i)
        CollectByName(*object.Child(i), name, out, include_inactive);
}
}

SceneObject* World::FindByName(std::string_view name) const
{
    for (auto& root : m_roots)
        if (SceneObject* found = FirstByName(*root, name))
            return found;
    return nullptr;
}

void World::FindAllByName(std::string_view name, std::vector<SceneObject*>& out, bool include_inactive) const
{
    for (auto& root : m_roots)
        CollectByName(*root, name, out, include_inactive);
}

int World::ObjectCount() const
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

void World::Vibrate()
{
    ++m_vibrations;
    if (m_device)
        m_device->Vibrate();
}

// Frame ------------------------------------------------------------------------------------------

void World::RunFrame(double delta_seconds)
{
    World* previous = g_current;
    g_current = this;

    ++m_clock.Frame;
    m_clock.RealFrameSeconds = static_cast<float>(delta_seconds);
    m_clock.FrameSeconds = static_cast<float>(delta_seconds * m_clock.GameSpeed);
    m_clock.RealTime += delta_seconds;
    m_clock.GameTime += delta_seconds * m_clock.GameSpeed;

    // 1. Input.
    auto input = std::move(m_input);
    m_input.clear();
    for (auto& event : input) {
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

    // 2. Fixed steps.
    m_fixedAccumulator += delta_seconds * m_clock.GameSpeed;
    int steps = 0;
    while (m_fixedAccumulator + TimeEpsilon >= m_clock.FixedStepSeconds && steps < MaxFixedStepsPerFrame) {
        FixedStep();
        m_fixedAccumulator -= m_clock.FixedStepSeconds;
        ++steps;
    }
    if (steps == MaxFixedStepsPerFrame)
        m_fixedAccumulator = 0;

    // 3 and 4.
    StartPending();
    RunFrameUpdates();
    // 5.
    ResumeRoutines();
    // 6.
    AdvanceTweens();
    FireDelayedCalls();
    // 7.
    FreeGraveyard();
    // 8.
    if (!m_pendingScene.empty()) {
        std::string name = std::exchange(m_pendingScene, "");
        OpenSceneNow(name);
    }

    g_current = previous ? previous : this;
}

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

void World::CollectLive(std::vector<Component*>& out) const
{
    out.clear();
    for (auto& root : m_roots)
        CollectLiveIn(*root, out);
}

// The phases call the components of the tree as it stood when the phase
// began. A frame at rest changes nothing in the tree, so the list walked for
// the last phase serves again, and each component is known to be active in
// the hierarchy; once a hook changes the tree, each later call asks again.
template<class Call> void World::ForEachLive(Call call)
{
    std::vector<Component*> fresh;
    bool reuse = !m_liveBusy;
    std::vector<Component*>& live = reuse ? m_live : fresh;
    if (!reuse || m_liveVersion != m_treeVersion) {
        CollectLive(live);
        if (reuse)
            m_liveVersion = m_treeVersion;
    }
    long version = m_treeVersion;
    m_liveBusy = m_liveBusy || reuse;
    // Indexing, not iterators: nothing may refill the list while it is walked,
    // and a nested phase uses a list of its own.
    for (size_t i = 0; i < live.size(); ++i) {
        Component& component = *live[i];
        if (!component.IsAlive())
            continue;
        if (m_treeVersion != version && !component.Owner().IsShown())
            continue;
        call(component);
    }
    if (reuse)
        m_liveBusy = false;
}

void World::FixedStep()
{
    ForEachLive([](Component& component) {
        if (component.m_started)
            component.OnFixedStep();
    });
}

void World::StartPending()
{
    ForEachLive([](Component& component) {
        if (!component.m_started) {
            component.m_started = true;
            component.OnStart();
        }
    });
}

void World::RunFrameUpdates()
{
    ForEachLive([](Component& component) {
        if (component.m_started)
            component.OnFrame();
    });
}

void World::StartRoutine(Component& owner, Routine routine)
{
    auto handle = routine.Release();
    if (!handle)
        return;
    m_routines.push_back({&owner, owner.Token(), handle});
    World* previous = g_current;
    g_current = this;
    handle.resume();
    g_current = previous;
}

void World::ResumeRoutines()
{
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry entry = m_routines[i];
        if (!entry.OwnerToken->Alive || entry.Handle.done())
            continue;
        if (!entry.Owner->Owner().IsShown())
            continue;
        auto& wait = entry.Handle.promise().Wait;
        if (wait.SuspendedFrame >= m_clock.Frame)
            continue; // suspended during this frame; its wait is first looked at next frame
        bool ready = false;
        switch (wait.Kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            ready = true;
            break;
        case WaitKind::Until:
            ready = wait.Condition();
            break;
        case WaitKind::GameSeconds:
            ready = m_clock.GameTime + TimeEpsilon >= wait.Deadline;
            break;
        case WaitKind::RealSeconds:
            ready = m_clock.RealTime + TimeEpsilon >= wait.Deadline;
            break;
        }
        if (ready && entry.OwnerToken->Alive) {
            wait.Condition = nullptr;
            wait.Kind = WaitKind::None;
            entry.Handle.resume();
        }
    }
    std::erase_if(m_routines, [](RoutineEntry& entry) {
        if (entry.OwnerToken->Alive && !entry.Handle.done())
            return false;
        entry.Handle.destroy();
        return true;
    });
}

void World::StartTween(SceneObject& target, TweenProperty property, Vec3 to, float duration, Ease ease)
{
    std::erase_if(m_tweens, [&](Tween& t) { return t.Target.Get() == &target && t.Property == property; });
    Vec3 from = property == TweenProperty::Position ? target.Position()
        : property == TweenProperty::LocalPosition  ? target.LocalPosition
                                                    : target.LocalScale;
    if (duration <= 0) {
        Tween now {Ref<SceneObject>(&target), property, from, to, 0, 0, ease};
        m_tweens.push_back(now);
        return;
    }
    m_tweens.push_back({Ref<SceneObject>(&target), property, from, to, duration, 0, ease});
}

void World::AdvanceTweens()
{
    for (auto& tween : m_tweens) {
        SceneObject* target = tween.Target.Get();
        if (!target)
            continue;
        tween.Elapsed += m_clock.FrameSeconds;
        float t = tween.Duration <= 0 ? 1 : tween.Elapsed / tween.Duration;
        if (t + 1e-5f >= 1)
            t = 1;
        float e = Evaluate(tween.Curve, t);
        Vec3 value = t >= 1 ? tween.To : tween.From + (tween.To - tween.From) * e;
        switch (tween.Property) {
        case TweenProperty::Position:
            target->SetPosition(value);
            break;
        case TweenProperty::LocalPosition:
            target->LocalPosition = value;
            break;
        case TweenProperty::LocalScale:
            target->LocalScale = value;
            break;
        }
        if (t >= 1)
            tween.Target = nullptr;
    }
    std::erase_if(m_tweens, [](Tween& t) { return !t.Target; });
}

void World::CallAfter(Component& owner, float delay, std::function<void()> call, std::string label)
{
    m_delayed.push_back({owner.Token(), std::move(label), m_clock.GameTime + delay, std::move(call)});
}

bool World::HasDelayedCall(const std::string& label) const
{
    return std::any_of(m_delayed.begin(), m_delayed.end(), [&](auto& d) { return d.Label == label && d.OwnerToken->Alive; });
}

void World::FireDelayedCalls()
{
    std::vector<DelayedCall> due;
    std::erase_if(m_delayed, [&](DelayedCall& call) {
        if (!call.OwnerToken->Alive)
            return true;
        if (m_clock.GameTime + TimeEpsilon < call.Due)
            return false;
        due.push_back(std::move(call));
        return true;
    });
    for (auto& call : due)
        if (call.OwnerToken->Alive)
            call.Call();
}

void World::FreeGraveyard()
{
    if (m_graveyard.empty())
        return;
    std::erase_if(m_routines, [](RoutineEntry& entry) {
        if (entry.OwnerToken->Alive)
            return false;
        entry.Handle.destroy();
        return true;
    });
    m_graveyard.clear();
}

// Input ------------------------------------------------------------------------------------------

void World::PointerDown(Vec2 position) { m_input.push_back({InputEvent::Down, position, {}}); }
void World::PointerMove(Vec2 position) { m_input.push_back({InputEvent::Move, position, {}}); }
void World::PointerUp(Vec2 position) { m_input.push_back({InputEvent::Up, position, {}}); }
void World::TypeText(std::string_view utf8) { m_input.push_back({InputEvent::Text, {}, std::string(utf8)}); }
void World::Backspace() { m_input.push_back({InputEvent::Erase, {}, {}}); }
void World::Enter() { m_input.push_back({InputEvent::Submit, {}, {}}); }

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

SceneObject* World::PressTargetAt(Vec2 position) const
{
    const SceneObject* hit = nullptr;
    for (auto& root : m_roots)
        PressTargetWalk(*root, position, hit);
    return const_cast<SceneObject*>(hit);
}

SceneObject* World::HandlerFor(SceneObject* hit, unsigned mask) const
{
    for (SceneObject* object = hit; object; object = object->Parent())
        for (auto& component : object->Components())
            if (component->IsAlive() && (component->PointerHandlers() & mask))
                return object;
    return nullptr;
}

void World::Send(SceneObject* target, unsigned mask, const PointerEvent& event)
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

void World::HandleDown(Vec2 position)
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

    PointerEvent event {position, position, {}};
    Send(pressed, HandlesDown, event);
}

void World::HandleMove(Vec2 position)
{
    if (!m_pointer.Down)
        return;
    PointerEvent event {position, m_pointer.PressPosition, position - m_pointer.Last};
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

void World::HandleUp(Vec2 position)
{
    if (!m_pointer.Down)
        return;
    if (!(position == m_pointer.Last))
        HandleMove(position);
    PointerEvent event {position, m_pointer.PressPosition, position - m_pointer.Last};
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

void World::SetFocusedEntry(TextEntry* entry) { m_focused = entry; }

// Free functions for game code -------------------------------------------------------------------

SceneObject* FindByName(std::string_view name) { return World::Current()->FindByName(name); }
SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent)
{
    return World::Current()->CloneTemplate(original, parent);
}
void Destroy(SceneObject* object) { World::Current()->Destroy(object); }
void OpenScene(const std::string& name) { World::Current()->OpenScene(name); }
const std::string& SceneName() { return World::Current()->SceneName(); }
void Vibrate() { World::Current()->Vibrate(); }
void TweenLocalMove(SceneObject& target, Vec3 to, float duration, Ease ease)
{
    World::Current()->StartTween(target, TweenProperty::LocalPosition, to, duration, ease);
}
void TweenMove(SceneObject& target, Vec3 to, float duration, Ease ease)
{
    World::Current()->StartTween(target, TweenProperty::Position, to, duration, ease);
}
void TweenLocalScale(SceneObject& target, Vec3 to, float duration, Ease ease)
{
    World::Current()->StartTween(target, TweenProperty::LocalScale, to, duration, ease);
}

float FrameSeconds() { return World::Current()->GameClock().FrameSeconds; }
float FixedStepSeconds() { return World::Current()->GameClock().FixedStepSeconds; }
double GameTime() { return World::Current()->GameClock().GameTime; }
double RealTime() { return World::Current()->GameClock().RealTime; }

}
