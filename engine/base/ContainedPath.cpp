/*
 * Judges and rewrites names purely as text, without touching the disk; the first check that fails
 * supplies the reason.
 */
#include "engine/base/ContainedPath.h"

#include <filesystem>

namespace wr {

std::string printableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Without the cast, UTF-8 bytes would be negative where char is signed, and would count as
    // control bytes.
    for (char c : name) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

const char* relativeNameProblem(std::string_view name, TrailingSlash trailingSlash) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (name.find('\\') != std::string_view::npos) return "it contains a backslash";
    // has_root_path also catches Windows drive names such as "C:".
    if (name.front() == '/' || std::filesystem::path(name).has_root_path()) return "it is an absolute path";
    if (trailingSlash == TrailingSlash::Refused && name.back() == '/') return "it names a folder";
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        // Whole segments are compared, so "a..b" passes and "a/../b" does not.
        if (name.substr(start, end - start) == "..") return "it contains a '..' segment";
        start = end + 1;
    }
    return nullptr;
}

} // namespace wr
