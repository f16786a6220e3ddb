#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/PrimitiveShape.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

// Which clips of its model a skinned mesh shows: `clip` at `clipTime` seconds, faded in
// over `fadeFrom` (at its own time) while `fade` runs from 0 to 1. Whoever animates the
// object writes it each frame; the front end reads it when it draws.
struct ClipPlayback {
    std::string clip;
    float clipTime = 0;
    std::string fadeFrom;
    float fadeFromTime = 0;
    float fade = 1;
};

// An animated character's look: its material slots, in slot order, over the named model
// (models/<model>.glb under the content folder), or over a primitive that stands in for
// it when there is no model or it cannot be read. Skins are changed by replacing
// materials in the list; the first material (colour and main texture) dyes the parts of
// the model marked for it, such as a rider's clothes.
class SkinnedMeshRenderer final : public Component {
public:
    WR_COMPONENT_TYPE

    PrimitiveShape shape = PrimitiveShape::Capsule;
    std::vector<std::shared_ptr<Material>> materials;
    std::string model;
    ClipPlayback playback;

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
