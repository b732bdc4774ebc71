/*
 * Finds scene builders by name and notes which scene is wanted next; the free functions pass their
 * calls to the current world.
 */
#include "SceneRegistry.h"

#include "Log.h"
#include "World.h"

namespace duo {

const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) const
{
    auto it = m_builders.find(name);
    return it == m_builders.end() ? nullptr : &it->second;
}

void SceneRegistry::Request(const std::string& name, std::string note)
{
    if (!m_builders.contains(name)) {
        Log::Error("There is no scene named \"" + name + "\"; staying on \"" + m_active + "\".");
        return;
    }
    // Nothing is built here. A later request overwrites both the name and the note.
    m_requested = name;
    m_requestedNote = std::move(note);
}

void OpenScene(const std::string& name, const std::string& note) { World::Current()->OpenScene(name, note); }
const std::string& SceneName() { return World::Current()->SceneName(); }
const std::string& SceneNote() { return World::Current()->SceneNote(); }

}
