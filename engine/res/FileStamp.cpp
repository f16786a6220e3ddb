/*
 * Fills a stamp only once both the size and the write time are known, so a failed query gives the
 * default, absent stamp.
 */
#include "engine/res/FileStamp.h"

namespace wr {

FileStamp FileStamp::of(const std::filesystem::path& file) {
    FileStamp stamp;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return stamp;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.written = written;
    return stamp;
}

} // namespace wr
