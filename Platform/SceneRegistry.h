// The scenes a world can open, each a function that builds its tree, and
// which of them is open or asked for.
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
    void Request(const std::string& name);
    bool HasRequest() const { return !m_requested.empty(); }
    std::string TakeRequest() { return std::exchange(m_requested, ""); }

    void MarkOpened(const std::string& name)
    {
        m_active = name;
        ++m_opened;
    }
    const std::string& ActiveName() const { return m_active; }
    long OpenedCount() const { return m_opened; }

private:
    std::map<std::string, Builder> m_builders;
    std::string m_active;
    std::string m_requested;
    long m_opened = 0;
};

// Opens a scene at the end of the frame, on the current world.
void OpenScene(const std::string& name);
const std::string& SceneName();

}
