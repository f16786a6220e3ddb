/*
 * Puts a frame together from the scene pass and the UI pass, which share one texture store. The
 * scene goes straight to the window or, at a scale under 1, into a smaller framebuffer that is
 * then stretched over it; the UI follows at the window's full resolution. Creation builds the
 * shaders of both passes before handing the renderer out, so a caller gets one with working
 * programs or null.
 */
#include "engine/render/GlRenderer.h"

#include "engine/base/Log.h"
#include "engine/res/HeapTrim.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace wr {

std::unique_ptr<GlRenderer> GlRenderer::create(Log& log, const std::filesystem::path& contentDir, bool gles,
                                               const std::filesystem::path& fontFile) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(log, contentDir, fontFile));
    std::string problem;
    if (!r->scene_.init(gles, problem) || !r->ui_.init(gles, problem)) {
        log.write("Renderer: a shader does not build: " + problem);
        return nullptr;
    }
    // Zero asks for the scale to be picked from the driver's name, which needs the GL context to
    // be current here.
    r->setSceneScale(0);
    // Every program is built: the compiler's built-in functions and its passes' garbage
    // (megabytes in a software driver) would otherwise stay for the whole run. OpenGL has
    // the call from 4.1 on (or with ES2 compatibility), ES from 2.0.
    if (gles || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    trimHeap();
    return r;
}

GlRenderer::~GlRenderer() {
    // GL ignores the name 0, so this is also right when the smaller framebuffer was not needed
    // during the run.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
}

void GlRenderer::setSceneScale(float scale) {
    if (scale <= 0) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        const bool software = renderer.find("llvmpipe") != std::string::npos ||
                              renderer.find("softpipe") != std::string::npos ||
                              renderer.find("swrast") != std::string::npos;
        // Three quarters along each side is a little over half the pixels: the difference
        // between 30 and 60 frames a second on two processor cores, and still sharp at 720 lines.
        scale = software ? 0.75f : 1.0f;
    }
    // A scale of 0.1 becomes 0.25 and one of 2 becomes 1, so the scene is not drawn larger than
    // the window.
    sceneScale_ = std::clamp(scale, 0.25f, 1.0f);
}

GlRenderer::GlRenderer(Log& log, const std::filesystem::path& contentDir, const std::filesystem::path& fontFile)
    : textures_(log, contentDir), texts_(log, fontFile) {}

void GlRenderer::render(const SceneView& scene, const std::vector<ParticlePoint>& particles,
                        const std::vector<UiItem>& ui, Vec2 drawable) {
    ++frame_;
    textures_.nextFrame();
    const auto width = static_cast<GLsizei>(drawable.x), height = static_cast<GLsizei>(drawable.y);
    // A 1280 by 720 drawable at 0.75 gives 960 by 540. The lower bound of 1 keeps a tiny drawable
    // from asking for a buffer without pixels.
    const GLsizei sceneWidth = std::max(1, static_cast<GLsizei>(std::lround(drawable.x * sceneScale_)));
    const GLsizei sceneHeight = std::max(1, static_cast<GLsizei>(std::lround(drawable.y * sceneScale_)));
    // Rounding can bring a small drawable back to its own size, as 1 by 1 at 0.75 does; the detour
    // through the framebuffer would then gain nothing.
    if (sceneScale_ >= 1 || (sceneWidth == width && sceneHeight == height)) {
        glViewport(0, 0, width, height);
        scene_.draw(scene, particles, textures_, drawable);
    } else {
        // The GL names are made once, and a change of size gives the same renderbuffers new
        // storage.
        if (!framebuffer_ || bufferWidth_ != sceneWidth || bufferHeight_ != sceneHeight) {
            if (!framebuffer_) {
                glGenFramebuffers(1, &framebuffer_);
                glGenRenderbuffers(1, &colorBuffer_);
                glGenRenderbuffers(1, &depthBuffer_);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sceneWidth, sceneHeight);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
            bufferWidth_ = sceneWidth;
            bufferHeight_ = sceneHeight;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, sceneWidth, sceneHeight);
        // The pass is told the reduced size, because particle sizes in pixels are worked out from
        // the viewport's height.
        scene_.draw(scene, particles, textures_, {static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)});
        // Reading and drawing are bound apart for the copy: from the small picture to the window.
        // Depth is not copied, and GL would not allow linear filtering for it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Both bindings return to the window, where the UI is drawn and from where readPixels
        // takes its picture.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    ui_.draw(ui, textures_, texts_, drawable, frame_);
}

RgbaImage GlRenderer::readPixels(Vec2 drawable) const {
    RgbaImage image(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL hands back the bottom row first, while the image is promised top row first.
    flipRows(image);
    // The window's alpha is whatever blending left there; a picture of it is opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

} // namespace wr
