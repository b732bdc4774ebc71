// While a template is cloned, every Ref copied into the clone is noted here and
// afterwards pointed at the clone's own part when it pointed into the template.
#pragma once

#include <utility>
#include <vector>

#include "Ref.h"

namespace duo {

class SceneObject;

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(const RefTarget* original, RefTarget* clone) { m_map.emplace_back(original, clone); }
    // Maps a scene object and keeps it, in cloning order, for its components.
    void MapObject(const SceneObject* original, SceneObject* clone);
    const std::vector<std::pair<const SceneObject*, SceneObject*>>& Objects() const { return m_objects; }
    void Note(RefBase* copied) { m_copied.push_back(copied); }
    // Points every noted Ref that targets a template part at that part's clone.
    void Finish();

private:
    CloneContext* m_previous;
    // Original and clone, in cloning order; sorted by original in Finish.
    // A clone is a handful of objects, so a flat list beats a hash table.
    std::vector<std::pair<const void*, RefTarget*>> m_map;
    std::vector<RefBase*> m_copied;
    std::vector<std::pair<const SceneObject*, SceneObject*>> m_objects;
};

}
