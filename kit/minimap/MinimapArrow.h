#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace wr {

class Image;
class Minimap;
class MinimapMarker;

// An arrow on the rim of a Minimap that points toward a marker beyond the map's edge. It
// sits on a UI object (RectTransform and Image, its picture pointing up) that is a child
// of the minimap's panel. It shows and hides its Image, never its object: the game
// switches the object on and off (finding it by kTag).
class MinimapArrow final : public Component {
public:
    WR_COMPONENT_TYPE

    // The tag the scene author gives the arrow's object.
    static constexpr std::string_view kTag = "Arrow";

    // None: the Minimap on the parent object, found when the scene starts.
    Ref<Minimap> minimap;
    // None: the most recently added marker (the game adds one marker to point at).
    Ref<MinimapMarker> target;
    // Panel units between the panel's edge and the arrow's centre.
    float edgeInset = 10.0f;

    MinimapMarker* currentTarget() const;
    // The marker is off the map and the arrow shows the way.
    bool isPointing() const;

private:
    void start() override;
    void lateUpdate() override;

    void show(bool shown);

    Ref<Image> image_;
    bool pointing_ = false;
};

} // namespace wr
