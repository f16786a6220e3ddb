/*
 * Keeps one GL texture for each file path, loading it on first request and handing out references
 * into the cache. A request goes from get to load, which resolves the path, stamps the file,
 * decodes it and uploads the pixels. Entries whose file can't be read share the id of the white
 * pixel made in the constructor, so every deletion first compares against that id. Construction,
 * loading and destruction all make GL calls and need a current context.
 */
#include "engine/render/GlTextures.h"

#include "engine/base/Log.h"

#include <epoxy/gl.h>

namespace wr {

GlTextures::GlTextures(Log& log, std::filesystem::path contentDir) : log_(log), contentDir_(std::move(contentDir)) {
    RgbaImage pixel(1, 1);
    pixel.pixels = {255, 255, 255, 255};
    white_ = upload(pixel, false);
}

GlTextures::~GlTextures() {
    for (auto& [file, entry] : byFile_)
        if (entry.texture.id != white_.id) destroy(entry.texture.id);
    destroy(white_.id);
}

std::filesystem::path GlTextures::resolve(const std::filesystem::path& file) const {
    if (file.is_absolute()) return file;
    std::error_code ec;
    if (std::filesystem::path inContent = contentDir_ / file; std::filesystem::exists(inContent, ec)) return inContent;
    return file;
}

const GlTexture& GlTextures::get(const Texture* texture) {
    if (!texture || texture->file.empty()) return white_;
    const std::string key = texture->file.string();
    if (auto it = byFile_.find(key); it != byFile_.end()) {
        Cached& entry = it->second;
        // Checked at frame 10, an entry is returned untouched through frame 69 and its file is
        // stamped again at frame 70. Unsigned subtraction keeps the difference right when the
        // counter wraps.
        if (frame_ - entry.checkedAt < kFramesBetweenChecks) return entry.texture;
        entry.checkedAt = frame_;
        const FileStamp now = FileStamp::of(resolve(texture->file));
        if (now == entry.stamp) return entry.texture;
        if (entry.texture.id != white_.id) destroy(entry.texture.id);
        return load(entry, *texture);
    }
    Cached& entry = byFile_[key];
    entry.checkedAt = frame_;
    return load(entry, *texture);
}

const GlTexture& GlTextures::load(Cached& entry, const Texture& texture) {
    entry.file = resolve(texture.file);
    // Stamped before reading, so a file replaced during the read differs from its stamp at the
    // next check and is loaded again. A failed read keeps its stamp too, which stops a retry until
    // the file changes.
    entry.stamp = FileStamp::of(entry.file);
    std::string problem;
    auto image = readImage(entry.file, problem);
    if (!image) {
        // Told once per version of the file, not once a frame.
        log_.write("Texture " + texture.name + ": " + problem + "; drawn plain");
        entry.texture = white_;
        return entry.texture;
    }
    entry.texture = upload(*image, true);
    return entry.texture;
}

GlTexture GlTextures::upload(const RgbaImage& image, bool mipmaps) {
    RgbaImage bottomFirst = image;
    flipRows(bottomFirst);
    GlTexture t;
    t.width = image.width;
    t.height = image.height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomFirst.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without them the texture would be
        // incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

void GlTextures::destroy(unsigned id) {
    if (id) glDeleteTextures(1, &id);
}

} // namespace wr
