#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace wr {

// Fixes a scroll view's content once its scene starts: the content begins at the top of
// the view, and the view's viewport covers the whole scroll view.
class ScrollViewContentAdjuster final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<RectTransform> rect;

private:
    void start() override;
};

} // namespace wr
