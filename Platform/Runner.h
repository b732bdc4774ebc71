// The headless runner: plays a script of steps against a world, as a player
// would, with simulated time. The game adds steps and dump lines of its own.
//
//   press NAME        pointer down and up at the centre of the object NAME
//                     (or a path such as Board/Square12)
//   down NAME, up NAME
//   drag NAME DX DY   a drag from the object's centre by DX, DY canvas units
//   type TEXT         into the focused input field
//   key NAME          a key, such as left, enter, space, escape, tab,
//                     shift+tab, ctrl+z or q
//   names             one line `name PATH` for every shown object that takes
//                     presses now, with a path that `press` takes
//   wait SECONDS, frames N, scene NAME, dump
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace duo {

class SceneObject;
class World;

// A step that cannot be carried out; the command line reports it and exits 2.
class RunnerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Runner {
public:
    static constexpr double FrameLength = 1.0 / 60.0;

    Runner(World& world, std::ostream& out);

    using Step = std::function<void(Runner&, std::string_view args)>;
    using Dump = std::function<void(Runner&, std::ostream&)>;
    void AddStep(std::string name, Step step) { m_steps[std::move(name)] = std::move(step); }
    void AddDump(Dump dump) { m_dumps.push_back(std::move(dump)); }

    // Steps separated by ';' or new lines; blank steps and lines starting
    // with '#' are skipped. Throws RunnerError at the first step that fails.
    void RunScript(std::string_view script);
    void RunStep(std::string_view step);

    // The one shown object with that name or path; throws when there is none
    // or more than one.
    SceneObject& Resolve(std::string_view name_or_path) const;
    SceneObject* TryResolve(std::string_view name_or_path) const;
    static Vec2 CentreOf(const SceneObject& object);
    // The shortest path of names, from the object up, that resolves to it
    // alone. A member of a numbered row (Square12 beside Square11) is named
    // with its holder, as in Board/Square12, unless the holder is the root.
    std::string PathOf(const SceneObject& object) const;

    void Press(const SceneObject& object);
    void Down(const SceneObject& object);
    void Up(const SceneObject& object);
    void Drag(const SceneObject& object, float dx, float dy);
    void Frames(int count);
    void Wait(double seconds);
    void WriteDump(std::ostream& out);
    void WriteNames(std::ostream& out);

    World& GameWorld() const { return m_world; }
    std::ostream& Out() const { return m_out; }

private:
    std::vector<SceneObject*> Matches(std::string_view name_or_path) const;

    World& m_world;
    std::ostream& m_out;
    std::map<std::string, Step, std::less<>> m_steps;
    std::vector<Dump> m_dumps;
};

std::vector<std::string> SplitWords(std::string_view text);

}
