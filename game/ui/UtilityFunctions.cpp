/*
 * Finds an object's direct children by tag or lists them, with an empty result for a null parent.
 */
#include "game/ui/UtilityFunctions.h"

#include "engine/core/GameObject.h"

namespace wr {

GameObject* UtilityFunctions::FindChildWithTag(const GameObject* parent, std::string_view tag) {
    if (!parent) return nullptr;
    for (auto& child : parent->children())
        if (child->compareTag(tag)) return child.get();
    return nullptr;
}

std::vector<Ref<GameObject>> UtilityFunctions::GetAllChildren(const GameObject* parent, bool includeInActive) {
    if (!parent) return {};
    // Sized before filtering: of three children with the middle one inactive, the slots hold
    // first, third, empty.
    std::vector<Ref<GameObject>> slots(parent->childCount());
    std::size_t filled = 0;
    for (auto& child : parent->children())
        if (includeInActive || child->activeSelf()) slots[filled++].reset(child.get());
    return slots;
}

} // namespace wr
