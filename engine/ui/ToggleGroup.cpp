#include "engine/ui/ToggleGroup.h"

#include "engine/core/World.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(ToggleGroup)

// Found when asked rather than registered: a toggle's group is a plain field, and groups
// are consulted only when a toggle changes.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members = world().findObjectsOfType<Toggle>();
    std::erase_if(members, [this](Toggle* t) { return t->group.get() != this || !t->isActiveAndEnabled(); });
    return members;
}

bool ToggleGroup::anyTogglesOn() const {
    const auto members = toggles();
    return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->isOn(); });
}

} // namespace wr
