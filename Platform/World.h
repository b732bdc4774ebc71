// The world runs the scenes. It owns the parts of the platform core (the
// scene registry, the scene tree, the scheduler of routines, tweens and
// delayed calls, input routing, the clock and the device) and steps one frame
// at a time in this order:
//
//   1. input events (pointer and keyboard), then the preferences' writes
//      that wait for a busy file, when their time to try again has come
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
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"
#include "Component.h"
#include "Device.h"
#include "Ease.h"
#include "InputRouting.h"
#include "Math.h"
#include "Routine.h"
#include "SceneObject.h"
#include "SceneRegistry.h"
#include "SceneTree.h"
#include "Scheduler.h"

namespace duo {

class InputField;

class World {
public:
    // The canvas every scene is laid out on, in reference units.
    static constexpr float CanvasWidth = 1080;
    static constexpr float CanvasHeight = 1920;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code's free functions (time, lookups) talk to.
    static World* Current();
    static void SetCurrent(World* world);

    void RunFrame(double delta_seconds);

    // Scenes are functions that build a tree under the world's roots.
    using SceneBuilder = SceneRegistry::Builder;
    void RegisterScene(std::string name, SceneBuilder builder) { m_scenes.Register(std::move(name), std::move(builder)); }
    bool HasScene(const std::string& name) const { return m_scenes.Has(name); }
    // Loads a scene at the end of the current frame, with a note that tells it
    // why (empty for none); an unknown name is logged as an error and changes
    // nothing.
    void OpenScene(const std::string& name, const std::string& note = "") { m_scenes.Request(name, note); }
    // Loads a scene now; for start-up and tests, never from game code.
    bool OpenSceneNow(const std::string& name, const std::string& note = "");
    const std::string& SceneName() const { return m_scenes.ActiveName(); }
    const std::string& SceneNote() const { return m_scenes.ActiveNote(); }
    long ScenesOpened() const { return m_scenes.OpenedCount(); }

    // The active scene's tree.
    SceneTree& Tree() { return m_tree; }
    const SceneTree& Tree() const { return m_tree; }
    SceneObject& CreateRoot(std::string name) { return m_tree.CreateRoot(std::move(name)); }
    SceneObject& CreateTemplate(std::string name) { return m_tree.CreateTemplate(std::move(name)); }
    SceneObject* FindByName(std::string_view name) const { return m_tree.FindByName(name); }
    void FindAllByName(std::string_view name, std::vector<SceneObject*>& out, bool include_inactive = false) const
    {
        m_tree.FindAllByName(name, out, include_inactive);
    }
    template<class T> T* FindInScene() const { return m_tree.FindInScene<T>(); }
    template<class T> std::vector<T*> FindAllInScene() const { return m_tree.FindAllInScene<T>(); }
    int ObjectCount() const { return m_tree.ObjectCount(); }
    SceneObject& CloneTemplate(const SceneObject& original, SceneObject* parent)
    {
        return m_tree.CloneTemplate(original, parent);
    }
    void Destroy(SceneObject* object) { m_tree.Destroy(object); }

    // Input, as the backends and the runner deliver it, in canvas units.
    InputRouting& Input() { return m_input; }
    const InputRouting& Input() const { return m_input; }
    void PointerDown(Vec2 position) { m_input.PointerDown(position); }
    void PointerMove(Vec2 position) { m_input.PointerMove(position); }
    void PointerUp(Vec2 position) { m_input.PointerUp(position); }
    void TypeText(std::string_view utf8) { m_input.TypeText(utf8); }
    void KeyDown(KeyPress key) { m_input.KeyDown(key); }
    void Backspace() { m_input.Backspace(); }
    void Enter() { m_input.Enter(); }
    SceneObject* PressTargetAt(Vec2 position) const { return m_input.PressTargetAt(position); }
    // The focused entry when it is the interface's text field.
    InputField* FocusedField() const;

    // Routines, tweens and delayed calls (components call these for themselves).
    void StartRoutine(Component& owner, Routine routine);
    int RoutineCount() const { return m_scheduler.RoutineCount(); }
    void StartTween(SceneObject& target, TweenProperty property, Vec3 to, float duration, Ease ease)
    {
        m_scheduler.StartTween(target, property, to, duration, ease);
    }
    int TweenCount() const { return m_scheduler.TweenCount(); }
    void CallAfter(Component& owner, float delay, std::function<void()> call, std::string label)
    {
        m_scheduler.CallAfter(owner, delay, std::move(call), std::move(label));
    }
    bool HasDelayedCall(const std::string& label) const { return m_scheduler.HasDelayedCall(label); }
    // Whether tweens are running. A backend may skip redrawing frames when
    // nothing animates and the draw list is unchanged.
    bool IsAnimating() const { return m_scheduler.IsAnimating(); }

    // Rest. A frame is quiet when no input came, no component started, no
    // routine started, resumed or ended, no tween ran, no delayed call was
    // made or fired, the tree did not change, nothing was said, vibrated or
    // exported, no scene opened, and (as the backend tells) the picture did
    // not change. Handlers and waiting conditions read the state, so a frame
    // after a quiet one would be quiet too; but a handler may note something
    // in one frame and act on it in the next, or at the next fixed step. So
    // the world is at rest after RestFrames quiet frames in a row, with
    // RestFixedSteps fixed steps among those after the first, while no input
    // waits, no press is held, no scene is asked for and nothing changed
    // since the last frame. A backend may then stop running frames until
    // input arrives or SecondsUntilDue() has passed; headless runs step on
    // regardless.
    static constexpr int RestFrames = 3;
    static constexpr int RestFixedSteps = 2;
    bool IsAtRest() const;
    // Real seconds until a timed wait, a delayed call or a write that waits
    // for a busy preferences file is due; infinite when nothing waits on
    // time.
    double SecondsUntilDue() const;
    // The backend drew a picture that differs from the one before.
    void NotePictureChanged()
    {
        m_quietFrames = 0;
        m_quietFixedSteps = 0;
    }
    // Time that passed while the world was at rest (input that has come
    // since woke it), as the frames that did not run would have let it
    // pass: up to the moment the next timed wait or delayed call is due,
    // never beyond. Returns the seconds let pass.
    double PassTimeAtRest(double seconds);

    // Time and the device.
    Clock& GameClock() { return m_clock; }
    const Clock& GameClock() const { return m_clock; }
    void SetDevice(DeviceServices* device) { m_device.Use(device); }
    DeviceServices* DeviceInUse() const { return m_device.InUse(); }
    void Vibrate() { m_device.Vibrate(); }
    int Vibrations() const { return m_device.Vibrations(); }
    void VibrateBriefly() { m_device.VibrateBriefly(); }
    void PlaySound(const std::string& name) { m_device.PlaySound(name); }
    Device& Services() { return m_device; }
    const Device& Services() const { return m_device; }
    void Announce(const std::string& text) { m_device.Announce(text); }
    ExportOutcome ExportFile(const ExportedFile& file) { return m_device.ExportFile(file); }
    int Exports() const { return m_device.Exports(); }
    int TargetFrameRate = 60;

    // Whether the players can see the game: a backend says when its window
    // is minimised or its tab is put away. While it is hidden game time
    // stands still, so nothing timed runs on unseen (a chess clock least of
    // all); real time goes on.
    void SetHidden(bool hidden) { m_clock.Stopped = hidden; }
    bool IsHidden() const { return m_clock.Stopped; }

private:
    void ClearScene();
    // A fingerprint of what a frame may change, compared before and after it.
    long Activity() const;
    // Whether the last frames were quiet for long enough to rest on.
    bool WasQuietLongEnough() const;

    // The scheduler reads the clock and input routing reads the tree, so
    // those come first.
    SceneRegistry m_scenes;
    Clock m_clock;
    Device m_device;
    SceneTree m_tree;
    Scheduler m_scheduler;
    InputRouting m_input;

    long m_lastActivity = -1;
    int m_quietFrames = 0;
    int m_quietFixedSteps = 0;
};

// The canvas is always 1080 units across, so layouts and drags agree at any
// window size.
inline float ScreenWidth() { return World::CanvasWidth; }

}
