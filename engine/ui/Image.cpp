/*
 * Clamps the fill amount on write and offers the setter as a named operation.
 */
#include "engine/ui/Image.h"

namespace wr {

WR_DEFINE_COMPONENT(Image, op("setFillAmount", &Image::setFillAmount))

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

} // namespace wr
