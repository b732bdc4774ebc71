// While a template is cloned, every Ref copied into the clone is noted here and
// afterwards pointed at the clone's own part when it pointed into the template.
#pragma once

#include <unordered_map>
#include <vector>

#include "Ref.h"

namespace duo {

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();

    void Map(const Object* original, Object* clone);
    void Note(RefBase* copied) { m_copied.push_back(copied); }
    // Points every noted Ref that targets a template part at that part's clone.
    void Finish();

private:
    CloneContext* m_previous;
    std::unordered_map<const void*, Object*> m_map;
    std::vector<RefBase*> m_copied;
};

}
