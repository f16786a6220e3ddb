#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace wr {

// Switches every object of an authored list that still exists; gone ones are skipped.
inline void setAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* object = o.get()) object->setActive(active);
}

} // namespace wr
