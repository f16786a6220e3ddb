#include "engine/render/GlUiPass.h"

#include "engine/base/Mat4.h"
#include "engine/render/GlTextures.h"
#include "engine/render/TextRaster.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace wr {

namespace {

// Two seconds at 60 frames a second: a text that blinks, or is typed a letter at a time,
// keeps its image when it is drawn again within that time.
constexpr std::int64_t kTextKeepFrames = 120;
// Pixels at 720 lines, scaled with the screen's height.
constexpr float kCornerRadius = 10.0f;

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uProjection;
out vec2 vUv;
void main() {
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
    vUv = aUv;
}
)";

// TEXTURED: images and texts; ROUNDED: a plain panel or button of uPanelSize pixels, with
// rounded corners of uRadius and a light from above; neither: a plain shape. Kept apart,
// as a software renderer pays for every instruction at every pixel, whether a branch is
// taken or not, and the UI covers more than the whole screen on some frames.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uPanelSize;
uniform float uRadius;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = uColor * texture(uTexture, vUv);
#else
    vec4 c = uColor;
#endif
#ifdef ROUNDED
    vec2 p = vUv * uPanelSize;
    vec2 inner = clamp(p, vec2(uRadius), uPanelSize - vec2(uRadius));
    float outside = length(p - inner) - uRadius;
    c.a *= clamp(0.5 - outside, 0.0, 1.0);
    c.rgb *= 0.94 + 0.12 * vUv.y;
#endif
    fragColor = c;
}
)";

} // namespace

GlUiPass::~GlUiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

bool GlUiPass::init(bool gles, std::string& problem) {
    const std::string fragment = kUiFragment;
    if (!programs_[kTextured].build(kUiVertex, "#define TEXTURED\n" + fragment, gles, problem) ||
        !programs_[kPlain].build(kUiVertex, fragment, gles, problem) ||
        !programs_[kRounded].build(kUiVertex, "#define ROUNDED\n" + fragment, gles, problem))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glBindVertexArray(0);
    return true;
}

void GlUiPass::draw(const std::vector<UiItem>& items, GlTextures& textures, TextRaster& texts, Vec2 viewport,
                    std::int64_t frame) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 projection = Mat4::orthographic(viewport.x, viewport.y);
    for (const GlProgram& program : programs_) {
        program.use();
        glUniformMatrix4fv(program.uniform("uProjection"), 1, GL_FALSE, projection.m.data());
        glUniform1i(program.uniform("uTexture"), 0);
    }
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<UiVertex> mapped;
    for (const UiItem& item : items) {
        if (item.kind == UiItem::Kind::Text) {
            TextImage* image = texts.get(item.text, item.pixelSize, static_cast<int>(std::lround(item.rect.width)),
                                         item.alignment, frame);
            if (!image) continue;
            if (!image->texture) image->texture = GlTextures::upload(image->image, false).id;
            mapped.clear();
            const Vec2 size{static_cast<float>(image->image.width), static_cast<float>(image->image.height)};
            appendQuad(mapped, placeText(item.rect, size, item.alignment));
            drawTriangles(programs_[kTextured], mapped, image->texture, item.color);
            continue;
        }
        const GlTexture& texture = item.texture ? textures.get(item.texture.get()) : textures.white();
        mapped = item.triangles;
        if (item.spriteRegion && texture.id != textures.white().id) {
            const Rect& r = *item.spriteRegion;
            for (UiVertex& v : mapped)
                v.uv = {(r.x + v.uv.x * r.width) / static_cast<float>(texture.width),
                        (r.y + v.uv.y * r.height) / static_cast<float>(texture.height)};
        }
        // Untextured whole rectangles are the skin's panels and buttons: rounded.
        // A screen-wide shade is not a panel.
        const bool panel = !item.texture && mapped.size() == 6 && mapped[0].uv.x == 0 && mapped[0].uv.y == 0 &&
                           mapped[2].uv.x == 1 && mapped[2].uv.y == 1 &&
                           mapped[2].position.x - mapped[0].position.x < viewport.x - 1;
        const GlProgram& program = programs_[item.texture ? kTextured : panel ? kRounded : kPlain];
        if (panel) {
            const Vec2 size = mapped[2].position - mapped[0].position;
            current_ = &program;
            program.use();
            glUniform2f(program.uniform("uPanelSize"), size.x, size.y);
            glUniform1f(program.uniform("uRadius"),
                        std::min(kCornerRadius * viewport.y / 720.0f, std::min(size.x, size.y) * 0.3f));
        }
        drawTriangles(program, mapped, texture.id, item.color);
    }
    for (std::uint32_t id : texts.evict(frame, kTextKeepFrames)) GlTextures::destroy(id);
    glBindVertexArray(0);
}

void GlUiPass::drawTriangles(const GlProgram& program, const std::vector<UiVertex>& vertices, unsigned texture,
                             Color color) {
    if (vertices.empty()) return;
    if (current_ != &program) {
        current_ = &program;
        program.use();
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(program.uniform("uColor"), color.r, color.g, color.b, color.a);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

} // namespace wr
