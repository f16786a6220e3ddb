/*
 * Counts the games it settles and, for the first, trades a pick that is not daylight for the first
 * day sky in the list.
 */
#include "game/gameplay/RoamingSkies.h"

#include "engine/visual/SceneView.h"

#include <algorithm>

namespace wr {

bool readsAsDay(Color sky) {
    const SkyLight light = skyLightFor(sky);
    return light.day >= 1 && light.warmth < 0.5f;
}

std::shared_ptr<Material> RoamingSkies::settle(std::shared_ptr<Material> picked,
                                               const std::vector<std::shared_ptr<Material>>& skies) {
    // The count rises before the other tests, so even a null first pick uses up the swap.
    if (games_++ > 0 || !picked || readsAsDay(picked->color)) return picked;
    const auto day = std::find_if(skies.begin(), skies.end(), [](const auto& s) { return s && readsAsDay(s->color); });
    return day != skies.end() ? *day : picked;
}

} // namespace wr
