#include "engine/render/GlRenderer.h"

#include "engine/base/Log.h"

#include <epoxy/gl.h>

namespace wr {

std::unique_ptr<GlRenderer> GlRenderer::create(Log& log, const std::filesystem::path& contentDir, bool gles,
                                               const std::filesystem::path& fontFile) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(log, contentDir, fontFile));
    std::string problem;
    if (!r->scene_.init(gles, problem) || !r->ui_.init(gles, problem)) {
        log.write("Renderer: a shader does not build: " + problem);
        return nullptr;
    }
    return r;
}

GlRenderer::GlRenderer(Log& log, const std::filesystem::path& contentDir, const std::filesystem::path& fontFile)
    : textures_(log, contentDir), texts_(log, fontFile) {}

void GlRenderer::render(const SceneView& scene, const std::vector<ParticlePoint>& particles,
                        const std::vector<UiItem>& ui, Vec2 drawable) {
    ++frame_;
    glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
    scene_.draw(scene, particles, textures_, drawable);
    ui_.draw(ui, textures_, texts_, drawable, frame_);
}

RgbaImage GlRenderer::readPixels(Vec2 drawable) const {
    RgbaImage image(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    flipRows(image);
    // The window's alpha is whatever blending left there; a picture of it is opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

} // namespace wr
