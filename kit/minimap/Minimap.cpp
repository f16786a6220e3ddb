/*
 * Keeps one icon object per registered marker and moves the icons over the panel as the followed
 * object and the markers move. lateUpdate compares the registry's version with the last one seen
 * and calls matchIcons when it differs, then place positions, styles and shows or hides each icon.
 * mapPosition and showsPoint share one space, panel units from the panel's centre, and both are
 * public so that other components can use the same mapping.
 */
#include "kit/minimap/Minimap.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/minimap/MinimapMarker.h"
#include "kit/minimap/MinimapMarkers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(Minimap)

std::optional<Vec2> Minimap::mapPosition(Vec3 worldPoint) const {
    const GameObject* followed = target.get();
    if (!followed) return std::nullopt;
    const Transform& from = followed->transform();
    const Vec3 offset = worldPoint - from.position();
    if (!rotateWithTarget) return Vec2{offset.x, offset.z} * unitsPerMetre;

    const Vec3 forward = from.forward();
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (flat < 1e-6f) return Vec2{offset.x, offset.z} * unitsPerMetre; // looking straight down
    const Vec2 ahead{forward.x / flat, forward.z / flat};
    // The facing direction turned a quarter clockwise as seen from above. Facing +x, ahead is (1,
    // 0) and right is (0, -1), so a point 10 m away along +x lands at (0, 20) with 2 units per
    // metre: straight up.
    const Vec2 right{ahead.y, -ahead.x};
    return Vec2{offset.x * right.x + offset.z * right.y, offset.x * ahead.x + offset.z * ahead.y} * unitsPerMetre;
}

Vec2 Minimap::halfSize() const {
    const auto* panel = gameObject().getComponent<RectTransform>();
    if (!panel) return {};
    const Rect r = panel->rect();
    return {r.width * 0.5f, r.height * 0.5f};
}

bool Minimap::showsPoint(Vec2 mapPoint) const {
    const Vec2 half = halfSize();
    return std::abs(mapPoint.x) <= half.x && std::abs(mapPoint.y) <= half.y;
}

GameObject* Minimap::iconOf(const MinimapMarker& marker) const {
    for (const Icon& icon : icons_)
        if (icon.marker == &marker) return icon.object.get();
    return nullptr;
}

void Minimap::lateUpdate() {
    if (!gameObject().getComponent<RectTransform>()) {
        if (!reportedNoRect_)
            log().write(fmt::format("Minimap on {} has no RectTransform to draw in", gameObject().path()));
        // Set once and not cleared, so the message is logged a single time rather than every
        // frame.
        reportedNoRect_ = true;
        return;
    }
    const auto& markers = world().module<MinimapMarkers>();
    if (markers.version() != seenVersion_) {
        seenVersion_ = markers.version();
        matchIcons();
    }
    for (Icon& icon : icons_) place(icon);
}

void Minimap::matchIcons() {
    const auto& markers = world().module<MinimapMarkers>().markers();
    auto registered = [&](const Ref<MinimapMarker>& m) {
        return m && std::find(markers.begin(), markers.end(), m) != markers.end();
    };
    // An icon goes when its marker has left the registry or its own object is gone. In the second
    // case the loop below makes a new one, since the marker is still listed.
    std::erase_if(icons_, [&](Icon& icon) {
        if (registered(icon.marker) && icon.object) return false;
        if (GameObject* object = icon.object.get()) world().destroy(*object);
        return true;
    });
    for (const Ref<MinimapMarker>& marker : markers) {
        if (!marker || iconOf(*marker)) continue;
        GameObject& object = world().createObject("MinimapIcon " + marker->gameObject().name, &gameObject());
        auto& rect = object.addComponent<RectTransform>();
        // Centred anchors and pivot make anchoredPosition an offset from the panel's centre, which
        // is what mapPosition returns.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
        // Icons must not catch pointer events meant for the UI around them.
        object.addComponent<Image>().raycastTarget = false;
        icons_.push_back({marker, &object});
    }
}

void Minimap::place(Icon& icon) {
    GameObject* object = icon.object.get();
    const MinimapMarker* marker = icon.marker.get();
    if (!object || !marker) return;
    const auto at = mapPosition(marker->transform().position());
    // The marker's centre decides, so an icon near the edge can stick out past the panel by half
    // its size.
    const bool shown = at && showsPoint(*at);
    if (object->activeSelf() != shown) object->setActive(shown);
    if (!shown) return;
    auto* rect = object->getComponent<RectTransform>();
    rect->anchoredPosition = *at;
    // Size, sprite and colour are copied every frame, so changing them on a marker needs no new
    // registry version.
    rect->sizeDelta = {marker->size, marker->size};
    auto* image = object->getComponent<Image>();
    image->sprite = marker->sprite;
    image->color = marker->color;
}

void Minimap::onDestroy() {
    for (Icon& icon : icons_)
        if (GameObject* object = icon.object.get()) world().destroy(*object);
    icons_.clear();
}

} // namespace wr
