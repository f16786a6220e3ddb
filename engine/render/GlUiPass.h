#pragma once

#include "engine/base/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/UiDrawList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wr {

class GlTextures;
class TextRaster;

// Draws UI items over the frame in screen pixels, blended, without depth. Texts come
// from the text raster, placed in their rectangles by their alignment on whole pixels so
// glyphs stay sharp.
class GlUiPass {
public:
    GlUiPass() = default;
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;
    ~GlUiPass();

    bool init(bool gles, std::string& problem);
    void draw(const std::vector<UiItem>& items, GlTextures& textures, TextRaster& texts, Vec2 viewport,
              std::int64_t frame);

private:
    void drawTriangles(const GlProgram& program, const std::vector<UiVertex>& vertices, unsigned texture, Color color);

    // Images and texts; plain shapes; the skin's rounded panels and buttons.
    static constexpr std::size_t kTextured = 0, kPlain = 1, kRounded = 2;
    std::array<GlProgram, 3> programs_;
    const GlProgram* current_ = nullptr; // in use during a draw
    unsigned vao_ = 0, vbo_ = 0;
};

} // namespace wr
