#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/Sprite.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wr {

class Image;
class LocalizedText;

// Names in words what a control's picture shows (the speed button's walk, trot or run,
// the shoot button's weapon), so the control reads the same with or without its art.
class SpriteCaption final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<Image> image;
    Ref<LocalizedText> caption;
    // The language-table key shown for each sprite.
    std::vector<std::pair<std::shared_ptr<const Sprite>, std::string>> keys;

private:
    void lateUpdate() override;

    const Sprite* shown_ = nullptr;
};

} // namespace wr
