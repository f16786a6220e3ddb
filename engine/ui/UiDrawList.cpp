/*
 * Turns the world's drawn graphics into one ordered list of items for the UI pass. buildUiDrawList
 * first gathers the control tints by target graphic, then walks the graphics in drawing order and
 * makes each a shape, a text or a plain quad by its exact type. Shapes leave as triangles with uv
 * fractions; a text leaves as its string, pixel size and rectangle, and placeText positions its
 * image once the size is known.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace wr {

namespace {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint of every graphic that some control shows its state with.
std::unordered_map<const Graphic*, Color> controlTints(World& world, const GameObject* pressed) {
    std::unordered_map<const Graphic*, Color> tints;
    for (Selectable* s : world.findObjectsOfType<Selectable>()) {
        const Graphic* target = s->targetGraphic.get();
        if (!target) continue;
        // Being unable to act is tested first, so a control disabled while held shows the disabled
        // tint. If controls share a target, the last one to set a tint wins.
        if (!s->canAct())
            tints[target] = kDisabledTint;
        else if (pressed && &s->gameObject() == pressed)
            tints[target] = kPressedTint;
    }
    return tints;
}

// The point where a ray from the rectangle's centre at `degrees` clockwise from straight up
// leaves the rectangle.
Vec2 boundaryPoint(const Rect& r, float degrees) {
    const float a = degrees * kDegToRad;
    const Vec2 dir{std::sin(a), std::cos(a)};
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Distances along the ray to the left or right side and to the top or bottom; the nearer is
    // the exit. For a 200 by 100 rectangle at 90 degrees, tx is 100 and ty is 1e30, so the point
    // lies 100 right of the centre. The threshold avoids dividing by nearly zero.
    const float tx = std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e30f;
    const float t = std::min(tx, ty);
    return r.center() + dir * t;
}

UiVertex vertexAt(const Rect& r, Vec2 p) {
    return {p, {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0}};
}

// A fan from the centre, clockwise from straight up, over `amount` of the full turn. The
// corners are steps of their own, so every chord lies along one side and the fan is exact.
void appendRadial(std::vector<UiVertex>& out, const Rect& r, float amount) {
    const float end = amount * 360.0f;
    // The angle from straight up to the top right corner: 45 degrees for a square, about 63.4 for
    // 200 by 100.
    const float corner = std::atan2(r.width, r.height) * kRadToDeg;
    std::vector<float> angles{0};
    // For a square at amount 0.5 the end is 180, so the angles are 0, 45, 135, 180 and make three
    // triangles. The strict test keeps a corner that equals the end from being listed twice.
    for (float a : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner, 360.0f})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    const UiVertex centre = vertexAt(r, r.center());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(centre);
        out.push_back(vertexAt(r, boundaryPoint(r, angles[i])));
        out.push_back(vertexAt(r, boundaryPoint(r, angles[i + 1])));
    }
}

void addImage(std::vector<UiItem>& out, const Image& image, const Rect& rect, Color color) {
    UiItem item;
    item.color = color;
    if (const auto& sprite = image.activeSprite(); sprite && sprite->texture) {
        item.texture = sprite->texture;
        if (sprite->width > 0 && sprite->height > 0)
            item.spriteRegion = Rect{sprite->x, sprite->y, sprite->width, sprite->height};
    }
    const float fill = image.imageType == ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;
    if (fill >= 1) {
        appendQuad(item.triangles, rect);
    } else if (image.fillMethod == FillMethod::Horizontal) {
        // The uv shrinks with the rectangle, so the sprite is cut rather than squeezed: at 0.25 a
        // 200 wide image shows the left quarter of its region in 50 pixels.
        appendQuad(item.triangles, {rect.x, rect.y, rect.width * fill, rect.height}, {0, 0, fill, 1});
    } else if (image.fillMethod == FillMethod::Vertical) {
        appendQuad(item.triangles, {rect.x, rect.y, rect.width, rect.height * fill}, {0, 0, 1, fill});
    } else {
        appendRadial(item.triangles, rect, fill);
    }
    out.push_back(std::move(item));
}

void addText(std::vector<UiItem>& out, const Text& text, const Rect& rect, Color color) {
    if (text.text.empty()) return;
    // The vertical scale takes canvas units to pixels: size 14 at scale 1.5 gives 21. The absolute
    // value keeps the size positive under a mirrored scale.
    const float unitPixels = std::abs(placementOf(text.gameObject()).scale.y);
    const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * unitPixels));
    if (pixels <= 0) return;
    UiItem item;
    item.kind = UiItem::Kind::Text;
    item.color = color;
    item.text = text.text;
    item.pixelSize = pixels;
    item.rect = rect;
    item.alignment = text.alignment;
    out.push_back(std::move(item));
}

} // namespace

void appendQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv) {
    const UiVertex a{{r.x, r.y}, {uv.x, uv.y}};
    const UiVertex b{{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}};
    const UiVertex c{{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}};
    const UiVertex d{{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}};
    // Both triangles run counter-clockwise with y up and share the diagonal from a to c.
    out.insert(out.end(), {a, b, c, a, c, d});
}

Rect placeText(const Rect& rect, Vec2 size, TextAnchor alignment) {
    // Relies on the declared order of TextAnchor, three columns to a row: MiddleRight is 5, so
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;    // 0 upper, 1 middle, 2 lower
    const float x = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - size.x) * 0.5f
                                  : rect.x + rect.width - size.x;
    const float y = row == 0   ? rect.y + rect.height - size.y
                    : row == 1 ? rect.y + (rect.height - size.y) * 0.5f
                               : rect.y;
    // Only the corner is rounded; the size stays as given, so the image is shifted but not
    // stretched.
    return {std::round(x), std::round(y), size.x, size.y};
}

std::vector<UiItem> buildUiDrawList(World& world, const GameObject* pressed) {
    const auto tints = controlTints(world, pressed);
    std::vector<UiItem> out;
    forEachGraphicInDrawOrder(world, [&](Graphic& g, const Rect& rect) {
        Color color = g.color;
        if (auto it = tints.find(&g); it != tints.end()) color = multiply(color, it->second);
        // Tested after tinting, so a tint that brings alpha to zero also drops the graphic.
        if (color.a <= 0) return;
        if (&g.type() == &Image::staticType()) {
            addImage(out, static_cast<const Image&>(g), rect, color);
        } else if (&g.type() == &Text::staticType()) {
            addText(out, static_cast<const Text&>(g), rect, color);
        } else {
            UiItem item;
            item.color = color;
            appendQuad(item.triangles, rect);
            out.push_back(std::move(item));
        }
    });
    return out;
}

} // namespace wr
