#pragma once

#include "engine/res/RgbaImage.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace wr {

class Log;

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A text rendered once by SDL2_ttf and kept while it is drawn. The glyphs are white with
// their coverage as alpha, so a text's colour and fading are a tint when drawing and do
// not make new images.
struct TextImage {
    RgbaImage image;
    std::uint32_t texture = 0; // the renderer's copy on the GPU, 0 until made
    std::int64_t lastUsed = 0; // frame
};

// Renders texts in one font and caches them by string, size in pixels, wrapping width and
// horizontal alignment. The font is opened once per size.
class TextRaster {
public:
    TextRaster(Log& log, std::filesystem::path fontFile = kDefaultFontFile);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Lines wrap at `wrapWidth` pixels (0: only at line breaks) and align within it as
    // `alignment` says. Null when the font cannot be opened (logged once) or the text
    // renders empty. Valid until the next evict().
    TextImage* get(const std::string& text, int pixelSize, int wrapWidth, TextAnchor alignment, std::int64_t frame);
    // Drops the texts not used in the last `keepFrames` frames and returns their GPU
    // textures that were made, for the renderer to delete.
    std::vector<std::uint32_t> evict(std::int64_t frame, std::int64_t keepFrames);
    std::size_t cachedCount() const { return cache_.size(); }

    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

private:
    using Key = std::tuple<std::string, int, int, int>;

    TTF_Font* font(int pixelSize);

    Log& log_;
    std::filesystem::path fontFile_;
    bool ready_ = false;
    bool reported_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, std::unique_ptr<TextImage>> cache_;
};

} // namespace wr
