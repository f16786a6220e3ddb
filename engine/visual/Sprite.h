#pragma once

#include "engine/base/Math.h"
#include "engine/visual/Texture.h"

#include <memory>
#include <string>

namespace wr {

// A region of a texture drawn by UI images. Region and pivot are in texture pixels; an
// empty region means the whole texture.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f}; // fraction of the region
};

} // namespace wr
