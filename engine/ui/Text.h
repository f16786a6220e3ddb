#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace wr {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label drawn inside its rectangle.
class Text final : public Graphic {
public:
    WR_COMPONENT_TYPE

    std::string text;
    int fontSize = 14; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Kept for authored layouts; text is drawn at fontSize either way.
    bool bestFit = false;

    void setText(std::string value) { text = std::move(value); }
};

} // namespace wr
