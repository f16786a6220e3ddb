#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/visual/Texture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wr {

class GameObject;
class World;

// A corner of a UI triangle: screen pixels (origin bottom-left) and a place in the sprite's
// region as fractions of it, (0, 0) its bottom-left.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

// One thing the UI pass draws, in order: tinted triangles (with a sprite's texture or
// none), or a text laid out in a rectangle.
struct UiItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    Color color;

    std::vector<UiVertex> triangles;
    std::shared_ptr<const Texture> texture;
    // In texture pixels from the bottom-left; none: the whole texture.
    std::optional<Rect> spriteRegion;

    std::string text;
    int pixelSize = 0;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Tints the front end gives a control's target graphic, multiplied into its colour, as the
// mainstream engines' default colour block does.
inline constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// Every graphic the canvases draw this frame, in drawing order: images with their active
// sprite (the override first), fill amount and colour, texts at their size in pixels,
// other graphics as tinted rectangles. A control that cannot act shows kDisabledTint on
// its target graphic, the one under the pointer's press kPressedTint. Fully transparent
// graphics and empty texts are left out.
std::vector<UiItem> buildUiDrawList(World& world, const GameObject* pressed = nullptr);

// Two triangles covering `rect`, with the region fractions `uv`.
void appendQuad(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv = {0, 0, 1, 1});

// Where a text image of `size` pixels sits in `rect` for `alignment`, on whole pixels.
Rect placeText(const Rect& rect, Vec2 size, TextAnchor alignment);

} // namespace wr
