/*
 * Places an arrow on the edge of a minimap and turns it toward a marker that the map cannot show.
 * Each lateUpdate picks the marker, maps it with the Minimap's own mapPosition, and hides the
 * arrow when there is no position or the point is inside the panel.
 */
#include "kit/minimap/MinimapArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/minimap/Minimap.h"
#include "kit/minimap/MinimapMarker.h"
#include "kit/minimap/MinimapMarkers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

WR_DEFINE_COMPONENT(MinimapArrow)

namespace {
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
} // namespace

MinimapMarker* MinimapArrow::currentTarget() const {
    // A chosen target wins even while disabled; the arrow then hides rather than turning to the
    // newest marker.
    if (MinimapMarker* marker = target.get()) return marker;
    return world().module<MinimapMarkers>().newest();
}

bool MinimapArrow::isPointing() const { return pointing_; }

void MinimapArrow::start() {
    if (!minimap)
        if (GameObject* parent = gameObject().parent()) minimap.reset(parent->getComponent<Minimap>());
    image_.reset(gameObject().getComponent<Image>());
}

void MinimapArrow::lateUpdate() {
    const Minimap* map = minimap.get();
    const MinimapMarker* marker = currentTarget();
    const auto at =
        map && marker && marker->isActiveAndEnabled() ? map->mapPosition(marker->transform().position()) : std::nullopt;
    if (!at || map->showsPoint(*at)) {
        show(false);
        return;
    }
    // The rim point where the line from the centre toward the marker leaves the panel.
    const Vec2 half = map->halfSize();
    const Vec2 inner{std::max(half.x - edgeInset, 0.0f), std::max(half.y - edgeInset, 0.0f)};
    // Each factor shrinks the point onto one pair of edges, and the smaller one meets the rim
    // first. With inner (90, 90) and a marker at (300, 150) they are 0.3 and 0.6, giving (90, 45).
    // A zero coordinate never reaches its edges, hence no limit.
    const float tx = at->x != 0 ? inner.x / std::abs(at->x) : kNoLimit;
    const float ty = at->y != 0 ? inner.y / std::abs(at->y) : kNoLimit;
    const Vec2 rim = *at * std::min(tx, ty);
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = rim;
    }
    // The picture points up at 0; positive turns about z are counter-clockwise on screen.
    transform().setLocalRotation(Quat::angleAxis(std::atan2(-at->x, at->y) * kRadToDeg, Vec3::forward()));
    show(true);
}

void MinimapArrow::show(bool shown) {
    pointing_ = shown;
    if (Image* image = image_.get()) image->setEnabled(shown);
}

} // namespace wr
