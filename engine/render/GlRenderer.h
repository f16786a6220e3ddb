#pragma once

#include "engine/render/GlScenePass.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/TextRaster.h"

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

    void render(const SceneView& scene, const std::vector<ParticlePoint>& particles, const std::vector<UiItem>& ui,
                Vec2 drawable);
    // The last rendered frame, top row first, opaque.
    RgbaImage readPixels(Vec2 drawable) const;

private:
    GlRenderer(Log& log, const std::filesystem::path& contentDir, const std::filesystem::path& fontFile);

    GlTextures textures_;
    TextRaster texts_;
    GlScenePass scene_;
    GlUiPass ui_;
    std::int64_t frame_ = 0;
};

} // namespace wr
