/*
 * Turns strings into RGBA images through SDL_ttf and keeps them in a cache that the caller ages by
 * frame number. get() looks a text up, or opens the font size it needs, renders, converts and
 * stores the result; evict() later drops what has not been asked for lately. Fonts stay open until
 * the destructor, whatever is evicted. If SDL_ttf or the font cannot start, get() gives null for
 * texts it has not cached.
 */
#include "engine/render/TextRaster.h"

#include "engine/base/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace wr {

namespace {

// Keeps just the horizontal part of the anchor, so upper, middle and lower variants of one side
// share a cached image.
int wrappedAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

} // namespace

TextRaster::TextRaster(Log& log, std::filesystem::path fontFile) : log_(log), fontFile_(std::move(fontFile)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) {
        log_.write(std::string("Text: SDL_ttf cannot start: ") + TTF_GetError() + "; texts are not drawn");
        reported_ = true;
    }
}

// Fonts must be closed before TTF_Quit, which shuts down the library they belong to. Sizes that
// failed to open are stored as null and skipped.
TextRaster::~TextRaster() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* TextRaster::font(int pixelSize) {
    if (!ready_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (!f && !reported_) {
        log_.write("Text: cannot open the font " + fontFile_.string() + ": " + TTF_GetError() +
                   "; texts are not drawn");
        reported_ = true;
    }
    // A failed open is stored too, so the same size is not tried again on every text.
    fonts_.emplace(pixelSize, f);
    return f;
}

TextImage* TextRaster::get(const std::string& text, int pixelSize, int wrapWidth, TextAnchor alignment,
                           std::int64_t frame) {
    if (text.empty()) return nullptr;
    // Clamping comes before the key is built, so sizes 2 and 4 find the same entry, and a negative
    // width means the same as 0.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    wrapWidth = std::max(wrapWidth, 0);
    const int align = wrappedAlign(alignment);
    Key key{text, pixelSize, wrapWidth, align};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second->lastUsed = frame;
        return it->second.get();
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // The alignment is a setting of the font, which texts of this size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    auto entry = std::make_unique<TextImage>();
    entry->image = RgbaImage(rgba->w, rgba->h);
    entry->lastUsed = frame;
    const auto row = static_cast<std::size_t>(rgba->w) * 4;
    // Copies row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(entry->image.at(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    // Taken before the entry is moved into the map. The map owns the image through a unique_ptr,
    // so this address holds while other texts are added.
    TextImage* out = entry.get();
    cache_.emplace(std::move(key), std::move(entry));
    return out;
}

std::vector<std::uint32_t> TextRaster::evict(std::int64_t frame, std::int64_t keepFrames) {
    std::vector<std::uint32_t> textures;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // With keepFrames 60, a text last used in frame 100 stays through frame 160 and goes in
        // frame 161.
        if (frame - it->second->lastUsed > keepFrames) {
            if (it->second->texture) textures.push_back(it->second->texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    return textures;
}

} // namespace wr
