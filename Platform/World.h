// The world runs the scenes: it owns the active scene's tree and templates,
// routes input, and steps one frame at a time in this order:
//
//   1. input events (pointer and keyboard)
//   2. fixed steps (an accumulator of game time, FixedStepSeconds each)
//   3. start handlers of components that have not started yet
//   4. frame updates
//   5. waiting routines
//   6. tweens, then delayed calls
//   7. freeing of objects destroyed during the frame
//   8. loading of a scene asked for during the frame
//
// and the backend then renders. Headless runs call RunFrame with a chosen
// delta, so every run is deterministic.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Component.h"
#include "Ease.h"
#include "SceneObject.h"
#include "Math.h"
#include "PointerEvent.h"
#include "Ref.h"
#include "Routine.h"

namespace duo {

class CloneContext;
class InputField;
class TextEntry;

// What a backend offers the game beyond drawing.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void Vibrate() { }
};

struct Clock {
    double GameTime = 0;
    double RealTime = 0;
    float FrameSeconds = 0;
    float RealFrameSeconds = 0;
    float FixedStepSeconds = 0.02f;
    float GameSpeed = 1;
    long Frame = 0;
};

enum class TweenProperty { Position, LocalPosition, LocalScale };

class World {
public:
    // The canvas every scene is laid out on, in reference units.
    static constexpr float CanvasWidth = 1080;
    static constexpr float CanvasHeight = 1920;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code's static services (time, lookups) talk to.
    static World* Current();
    static void SetCurrent(World* world);

    // Scenes are functions that build a tree under the world's roots.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return m_scenes.contains(name); }
    // Loads a scene at the end of the current frame; an unknown name is logged
    // as an error and changes nothing.
    void OpenScene(const std::string& name);
    // Loads a scene now; for start-up and tests, never from game code.
    bool OpenSceneNow(const std::string& name);
    const std::string& SceneName() const { return m_sceneName; }
    long ScenesOpened() const { return m_sceneLoads; }

    // Building a scene.
    SceneObject& CreateRoot(std::string name);
    SceneObject& CreateTemplate(std::string name);

    void RunFrame(double delta_seconds);

    // Lookups over the active scene: only live, active objects, in tree order.
    SceneObject* FindByName(std::string_view name) const;
    void FindAllByName(std::string_view name, std::vector<SceneObject*>& out, bool include_inactive = false) const;
    template<class T> T* FindInScene() const;
    template<class T> std::vector<T*> FindAllInScene() const;
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_roots; }
    int ObjectCount() const;

    // Clones a template (or any object) as the last child of `parent`, with
    // every component and field value; references into the original point
    // into the clone. The clones' creation handlers run before this returns.
    SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent);
    // Marks an object and its subtree gone at once and frees it at frame end.
    void Destroy(SceneObject* object);

    // Input, as the backends and the runner deliver it, in canvas units.
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void TypeText(std::string_view utf8);
    void Backspace();
    void Enter();
    // The topmost press target under a point, in draw order.
    SceneObject* PressTargetAt(Vec2 position) const;

    TextEntry* FocusedEntry() const { return m_focused.Get(); }
    void SetFocusedEntry(TextEntry* entry);
    // The focused entry when it is the interface's text field.
    InputField* FocusedField() const;

    // Services.
    Clock& GameClock() { return m_clock; }
    const Clock& GameClock() const { return m_clock; }
    void SetDevice(DeviceServices* device) { m_device = device; }
    void Vibrate();
    int Vibrations() const { return m_vibrations; }
    int TargetFrameRate = 60;

    // Routines, tweens and delayed calls (components call these for themselves).
    void StartRoutine(Component& owner, Routine routine);
    int RoutineCount() const { return static_cast<int>(m_routines.size()); }
    void StartTween(SceneObject& target, TweenProperty property, Vec3 to, float duration, Ease ease);
    int TweenCount() const { return static_cast<int>(m_tweens.size()); }
    void CallAfter(Component& owner, float delay, std::function<void()> call, std::string label);
    bool HasDelayedCall(const std::string& label) const;

    // Whether tweens are running. A backend may skip redrawing frames when
    // nothing animates and the draw list is unchanged.
    bool IsAnimating() const { return !m_tweens.empty(); }

    // Wakes components of an object that has become active in the hierarchy.
    void RunCreationHandlers(SceneObject& object);
    bool IsBuilding() const { return m_building; }

private:
    friend class SceneObject;
    void ClearScene();
    static std::unique_ptr<SceneObject> CloneObjects(const SceneObject& source, CloneContext& context);
    void FixedStep();
    void StartPending();
    void RunFrameUpdates();
    void ResumeRoutines();
    void AdvanceTweens();
    void FireDelayedCalls();
    void FreeGraveyard();
    void CollectLive(std::vector<Component*>& out) const;
    template<class Call> void ForEachLive(Call call);
    // Counts every change to what the frame phases walk: objects added,
    // removed, moved or shown and hidden, and components added or woken.
    void TreeChanged() { ++m_treeVersion; }
    template<class T> static T* FirstShown(const SceneObject& object);
    template<class T> static void AllShown(const SceneObject& object, std::vector<T*>& out);
    void Bury(std::unique_ptr<SceneObject> object) { m_graveyard.push_back(std::move(object)); }
    SceneObject* HandlerFor(SceneObject* hit, unsigned mask) const;
    void Send(SceneObject* target, unsigned mask, const PointerEvent& event);

    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_sceneName;
    std::string m_pendingScene;
    long m_sceneLoads = 0;
    bool m_building = false;

    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<std::unique_ptr<SceneObject>> m_templates;
    std::vector<std::unique_ptr<SceneObject>> m_graveyard;

    struct RoutineEntry {
        Component* Owner;
        std::shared_ptr<LifeToken> OwnerToken;
        Routine::Handle Handle;
    };
    std::vector<RoutineEntry> m_routines;

    struct Tween {
        Ref<SceneObject> Target;
        TweenProperty Property;
        Vec3 From;
        Vec3 To;
        float Duration;
        float Elapsed;
        Ease Curve;
    };
    std::vector<Tween> m_tweens;

    struct DelayedCall {
        std::shared_ptr<LifeToken> OwnerToken;
        std::string Label;
        double Due;
        std::function<void()> Call;
    };
    std::vector<DelayedCall> m_delayed;

    struct PointerState {
        bool Down = false;
        Vec2 PressPosition;
        Vec2 Last;
        Ref<SceneObject> Pressed;
        Ref<SceneObject> DragTarget;
        bool Dragging = false;
        bool EligibleForTap = false;
    };
    PointerState m_pointer;
    struct InputEvent {
        enum Kind { Down, Move, Up, Text, Erase, Submit } Type;
        Vec2 Position;
        std::string Utf8;
    };
    std::vector<InputEvent> m_input;
    void HandleDown(Vec2 position);
    void HandleMove(Vec2 position);
    void HandleUp(Vec2 position);

    Ref<TextEntry> m_focused;
    Clock m_clock;
    double m_fixedAccumulator = 0;
    DeviceServices* m_device = nullptr;
    int m_vibrations = 0;
    // The created components of the active tree in tree order, as the frame
    // phases call them; walked again only after the tree has changed.
    std::vector<Component*> m_live;
    long m_liveVersion = -1;
    long m_treeVersion = 0;
    bool m_liveBusy = false;

    // The answers of the lookups by class, each as of the tree version it was
    // found in: every piece's setup asks for the same few classes while the
    // tree stays as it is.
    struct FoundOne {
        long Version = -1;
        void* Found = nullptr;
    };
    struct FoundAll {
        long Version = -1;
        std::vector<void*> Found;
    };
    mutable std::unordered_map<std::type_index, FoundOne> m_foundOne;
    mutable std::unordered_map<std::type_index, FoundAll> m_foundAll;
};

// Lookups walk the active part of the tree in order and skip inactive
// subtrees, whose objects are never active in the hierarchy; the first match
// ends the walk. Game code looks up often (every piece's setup, some waits
// once a frame), so a lookup must not cost a walk of the whole scene; and
// while the tree has not changed, the answer found last is the answer.
template<class T> T* World::FirstShown(const SceneObject& object)
{
    if (!object.m_active)
        return nullptr;
    for (auto& component : object.m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
    for (auto& child : object.m_children)
        if (auto* found = FirstShown<T>(*child))
            return found;
    return nullptr;
}

template<class T> void World::AllShown(const SceneObject& object, std::vector<T*>& out)
{
    if (!object.m_active)
        return;
    for (auto& component : object.m_components)
        if (component->IsAlive())
            if (auto* found = dynamic_cast<T*>(component.get()))
                out.push_back(found);
    for (auto& child : object.m_children)
        AllShown(*child, out);
}

template<class T> T* World::FindInScene() const
{
    FoundOne& entry = m_foundOne[std::type_index(typeid(T))];
    if (entry.Version != m_treeVersion) {
        T* found = nullptr;
        for (auto& root : m_roots)
            if ((found = FirstShown<T>(*root)))
                break;
        entry.Found = found;
        entry.Version = m_treeVersion;
    }
    return static_cast<T*>(entry.Found);
}

template<class T> std::vector<T*> World::FindAllInScene() const
{
    FoundAll& entry = m_foundAll[std::type_index(typeid(T))];
    std::vector<T*> all;
    if (entry.Version != m_treeVersion) {
        for (auto& root : m_roots)
            AllShown(*root, all);
        entry.Found.assign(all.begin(), all.end());
        entry.Version = m_treeVersion;
        return all;
    }
    all.reserve(entry.Found.size());
    for (void* found : entry.Found)
        all.push_back(static_cast<T*>(found));
    return all;
}

// The lookups and services game code uses, on the current world.
template<class T> T* FindInScene() { return World::Current()->FindInScene<T>(); }
template<class T> std::vector<T*> FindAllInScene() { return World::Current()->FindAllInScene<T>(); }
SceneObject* FindByName(std::string_view name);
SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent);
void Destroy(SceneObject* object);
void OpenScene(const std::string& name);
const std::string& SceneName();
void Vibrate();
void TweenLocalMove(SceneObject& target, Vec3 to, float duration, Ease ease = Ease::Linear);
void TweenMove(SceneObject& target, Vec3 to, float duration, Ease ease = Ease::Linear);
void TweenLocalScale(SceneObject& target, Vec3 to, float duration, Ease ease = Ease::Linear);

// The clock as game code reads it.
float FrameSeconds();
float FixedStepSeconds();
double GameTime();
double RealTime();

// The canvas is always 1080 units across, so layouts and drags agree at any
// window size.
inline float ScreenWidth() { return World::CanvasWidth; }

}
