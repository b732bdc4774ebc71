// The scenes a world can open, each a function that builds its tree, and
// which of them is open or asked for. A scene may be asked for with a note,
// a word that tells it why it opens (the game scene's "Continue"); the note
// lasts as long as that scene and is empty when none was given.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace duo {

class World;

class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    void Register(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }
    bool Has(const std::string& name) const { return m_builders.contains(name); }
    const Builder* Find(const std::string& name) const;

    // Asks for a scene to open at the end of the frame; an unknown name is
    // logged as an error and changes nothing.
    void Request(const std::string& name, std::string note = "");
    bool HasRequest() const { return !m_requested.empty(); }
    std::string TakeRequest() { return std::exchange(m_requested, ""); }
    std::string TakeRequestNote() { return std::exchange(m_requestedNote, ""); }

    void MarkOpened(const std::string& name, std::string note = "")
    {
        m_active = name;
        m_activeNote = std::move(note);
        ++m_opened;
    }
    const std::string& ActiveName() const { return m_active; }
    const std::string& ActiveNote() const { return m_activeNote; }
    long OpenedCount() const { return m_opened; }

private:
    std::map<std::string, Builder> m_builders;
    std::string m_active;
    std::string m_activeNote;
    std::string m_requested;
    std::string m_requestedNote;
    long m_opened = 0;
};

// Opens a scene at the end of the frame, on the current world, with a note
// for it when one is given.
void OpenScene(const std::string& name, const std::string& note = "");
const std::string& SceneName();
// The note the active scene was opened with.
const std::string& SceneNote();

}
