#pragma once

#include "engine/render/GlScenePass.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/TextRaster.h"
#include "engine/res/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace wr {

class Log;

// Draws a frame into the current GL context: the scene, then the UI over it. Built after
// the context is made and destroyed before it goes.
class GlRenderer {
public:
    // Null when a shader does not build, with the driver's log written to `log`.
    static std::unique_ptr<GlRenderer> create(Log& log, const std::filesystem::path& contentDir, bool gles,
                                              const std::filesystem::path& fontFile = kDefaultFontFile);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(const SceneView& scene, const std::vector<ParticlePoint>& particles, const std::vector<UiItem>& ui,
                Vec2 drawable);
    // A model's meshes to the GPU, and out of the processor's memory (a ModelLibrary's
    // prepare step in a window).
    void keepOnGpu(Model& model) { scene_.keepOnGpu(model); }
    // The 3D scene drawn at this share of the drawable's width and height and stretched
    // over it (0.25..1); 0 picks 1 on a graphics card and less on a software renderer,
    // which pays for every pixel on the processor.
    void setSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }
    // The last rendered frame, top row first, opaque.
    RgbaImage readPixels(Vec2 drawable) const;

private:
    GlRenderer(Log& log, const std::filesystem::path& contentDir, const std::filesystem::path& fontFile);

    GlTextures textures_;
    TextRaster texts_;
    GlScenePass scene_;
    GlUiPass ui_;
    std::int64_t frame_ = 0;
    float sceneScale_ = 1;
    // The smaller picture the scene is drawn into when the scale is under 1.
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int bufferWidth_ = 0, bufferHeight_ = 0;
};

} // namespace wr
