#pragma once

#include "engine/res/FileStamp.h"
#include "engine/res/RgbaImage.h"
#include "engine/visual/Texture.h"

#include <filesystem>
#include <map>
#include <string>

namespace wr {

class Log;

struct GlTexture {
    unsigned id = 0;
    int width = 1;
    int height = 1;
};

// The GPU copies of the textures the scene draws, read from their files with stb_image the
// first time each is drawn. A relative file is looked up in the content folder. A texture
// whose file is missing or unreadable is logged once and drawn plain white, so its
// material's colour still shows. A file replaced on disk while the game runs (an icon
// fetched again) is drawn new within a second, told apart by its FileStamp.
class GlTextures {
public:
    GlTextures(Log& log, std::filesystem::path contentDir);
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    const GlTexture& get(const Texture* texture);
    // Once a frame: a file is looked at again every kFramesBetweenChecks frames, and read
    // again when it has changed on disk (or come to be).
    void nextFrame() { ++frame_; }
    static constexpr unsigned kFramesBetweenChecks = 60;
    const GlTexture& white() const { return white_; }

    // `image` rows from the top; texture v = 0 is its bottom row, as mesh and sprite
    // coordinates count from the bottom.
    static GlTexture upload(const RgbaImage& image, bool mipmaps);
    static void destroy(unsigned id);

private:
    std::filesystem::path resolve(const std::filesystem::path& file) const;

    Log& log_;
    std::filesystem::path contentDir_;
    GlTexture white_;
    struct Cached {
        GlTexture texture; // the white texture for a file that could not be read
        std::filesystem::path file;
        FileStamp stamp;
        unsigned checkedAt = 0;
    };
    const GlTexture& load(Cached& entry, const Texture& texture);

    std::map<std::string, Cached> byFile_;
    unsigned frame_ = 0;
};

} // namespace wr
