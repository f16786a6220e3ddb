#pragma once

#include "engine/ui/Graphic.h"
#include "engine/visual/Sprite.h"

#include <memory>

namespace wr {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite stretched over the rectangle; a plain tinted rectangle without one.
class Image final : public Graphic {
public:
    WR_COMPONENT_TYPE

    std::shared_ptr<const Sprite> sprite;
    // Shown instead of sprite while set, without losing it.
    std::shared_ptr<const Sprite> overrideSprite;
    ImageType imageType = ImageType::Simple; // "type" names the component type
    FillMethod fillMethod = FillMethod::Horizontal;

    const std::shared_ptr<const Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // The drawn part of a Filled image, clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

} // namespace wr
