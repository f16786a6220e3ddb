#include "engine/res/Resources.h"

#include "engine/base/ContainedPath.h"
#include "engine/res/FileRead.h"
#include "engine/res/JsonReader.h"

#include <fmt/format.h>

#include <array>
#include <system_error>
#include <utility>
#include <vector>

namespace wr {

namespace fs = std::filesystem;

namespace {

// Tried in this order, so a designer's "foo.json" wins over a stray "foo.txt" next to it.
constexpr std::array<std::string_view, 3> kTextExtensions{".json", ".txt", ""};

// Path components without the empty one a trailing separator leaves behind.
std::vector<fs::path> components(const fs::path& p) {
    std::vector<fs::path> parts;
    for (const auto& part : p)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Logs and returns true when the name must not be used.
bool refuseName(std::string_view name, Log& log) {
    const char* problem = relativeNameProblem(name);
    if (problem) log.write(fmt::format("Refused resource name \"{}\": {}", printableName(name), problem));
    return problem != nullptr;
}

bool isWithin(const fs::path& base, const fs::path& candidate) {
    const auto baseParts = components(base);
    const auto candidateParts = components(candidate);
    if (candidateParts.size() < baseParts.size()) return false;
    for (std::size_t i = 0; i < baseParts.size(); ++i)
        if (baseParts[i] != candidateParts[i]) return false;
    return true;
}

enum class Lookup { Found, Missing, Refused };

struct Located {
    Lookup result = Lookup::Missing;
    fs::path path;
};

// Looks for name+extension under the content folder. Existence is checked before the
// containment test so that a missing file is reported as missing, but anything that does
// exist is only handed out once its fully resolved location is known to be inside.
Located locate(const fs::path& contentDir, std::string_view name, std::string_view extension, Log& log) {
    std::string relative(name);
    relative += extension;
    if (refuseName(relative, log)) return {Lookup::Refused, {}};

    fs::path path = contentDir / fs::path(relative);
    std::error_code ec;
    if (!fs::exists(path, ec)) return {Lookup::Missing, {}};

    const fs::path base = fs::weakly_canonical(contentDir, ec);
    if (ec) {
        log.write(fmt::format("Refused resource \"{}\": cannot resolve content folder {}: {}", printableName(relative),
                              contentDir.string(), ec.message()));
        return {Lookup::Refused, {}};
    }
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec || !isWithin(base, resolved)) {
        log.write(fmt::format("Refused resource \"{}\": it resolves outside the content folder {}",
                              printableName(relative), base.string()));
        return {Lookup::Refused, {}};
    }
    return {Lookup::Found, std::move(path)};
}

// Content files are small; anything past this is a mistake, not a level.
constexpr std::size_t kMaxResourceBytes = 64u << 20;

} // namespace

Resources::Resources(std::filesystem::path contentDir, Log& log) : contentDir_(std::move(contentDir)), log_(log) {}

std::optional<std::string> Resources::loadText(std::string_view name) const {
    if (refuseName(name, log_)) return std::nullopt;

    for (std::string_view extension : kTextExtensions) {
        const Located found = locate(contentDir_, name, extension, log_);
        if (found.result == Lookup::Refused) return std::nullopt;
        if (found.result == Lookup::Missing) continue;

        // The first match is the resource; skipping an unreadable one would silently load
        // a different file than the one the content author sees first.
        std::string problem;
        auto bytes = readRegularFile(found.path, kMaxResourceBytes, problem);
        if (!bytes)
            log_.write(
                fmt::format("Resource {} cannot be read: {} {}", printableName(name), found.path.string(), problem));
        return bytes;
    }

    log_.write(fmt::format("Resource not found: {} (looked in {} for .json, .txt and no extension)",
                           printableName(name), contentDir_.string()));
    return std::nullopt;
}

std::optional<nlohmann::json> Resources::loadJson(std::string_view name) const {
    const std::optional<std::string> text = loadText(name);
    if (!text) return std::nullopt;

    std::string problem;
    auto value = JsonReader::parse(*text, problem);
    if (!value) log_.write(fmt::format("Malformed JSON in resource {}: {}", printableName(name), problem));
    return value;
}

std::optional<std::filesystem::path> Resources::find(std::string_view name, std::string_view extension) const {
    if (refuseName(name, log_)) return std::nullopt;
    // Callers probe for optional files (a sound that may not exist), so a miss stays quiet.
    Located found = locate(contentDir_, name, extension, log_);
    if (found.result != Lookup::Found) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(found.path, ec)) return std::nullopt;
    return std::move(found.path);
}

} // namespace wr
