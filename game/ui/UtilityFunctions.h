#pragma once

#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace wr {

class GameObject;

// Child look-ups shared by the screens. Only direct children are searched, never deeper.
class UtilityFunctions {
public:
    // Inactive children count too; none for a missing parent or no such child.
    static GameObject* FindChildWithTag(const GameObject* parent, std::string_view tag);
    // One slot per direct child, filled in child order with the children that are active
    // themselves (all of them with includeInActive); the slots of skipped children stay
    // empty at the end, so callers that index by child still get the full length.
    static std::vector<Ref<GameObject>> GetAllChildren(const GameObject* parent, bool includeInActive);
};

} // namespace wr
