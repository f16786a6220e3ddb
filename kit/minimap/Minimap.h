#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wr {

class GameObject;
class MinimapMarker;
class RectTransform;

// A UI panel (its object's RectTransform) that shows the area around a followed object:
// every enabled MinimapMarker of the world becomes an icon, a child of the panel placed
// by the marker's world x/z relative to the followed object. The panel's centre is the
// followed object; markers beyond the panel's rectangle are hidden (MinimapArrow points
// at one of them). Without a followed object no icon is shown.
class Minimap final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<GameObject> target;
    float unitsPerMetre = 2.0f; // panel units per world metre
    // Up on the map is where the followed object faces; otherwise world +z (north up).
    bool rotateWithTarget = false;

    // Where a world point is drawn, in panel units from the panel's centre; none without
    // a followed object.
    std::optional<Vec2> mapPosition(Vec3 worldPoint) const;
    // Inside the panel's rectangle, edges included.
    bool showsPoint(Vec2 mapPoint) const;
    // Half the panel's size, in its units; zero without a RectTransform.
    Vec2 halfSize() const;
    // The icon drawn for the marker; null when the marker has none (yet).
    GameObject* iconOf(const MinimapMarker& marker) const;

private:
    void lateUpdate() override;
    void onDestroy() override;

    struct Icon {
        Ref<MinimapMarker> marker;
        Ref<GameObject> object;
    };

    void matchIcons();
    void place(Icon& icon);

    std::vector<Icon> icons_;
    std::uint64_t seenVersion_ = ~std::uint64_t{0};
    bool reportedNoRect_ = false;
};

} // namespace wr
