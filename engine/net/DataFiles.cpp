#include "engine/net/DataFiles.h"

#include "engine/base/ContainedPath.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace wr {

namespace fs = std::filesystem;

namespace {

bool isStrictlyWithin(const fs::path& base, const fs::path& candidate) {
    auto b = base.begin();
    auto c = candidate.begin();
    for (; b != base.end(); ++b, ++c) {
        if (b->empty()) continue; // the empty part a trailing separator leaves
        if (c == candidate.end() || *b != *c) return false;
    }
    return c != candidate.end();
}

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

DataFiles::DataFiles(World& world) : DataFiles(world.dataDir(), world.log()) {}

DataFiles::DataFiles(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    // "/x/data/" would resolve to "/x/data/" while the files below it resolve without the
    // slash, so nothing would count as inside a folder that does not exist yet.
    if (!folder_.empty() && !folder_.has_filename()) folder_ = folder_.parent_path();
}

std::optional<fs::path> DataFiles::resolve(std::string_view name, const char* action) const {
    if (folder_.empty()) {
        log_.write(fmt::format("Data file {} not {}: no data folder is set", printableName(name), action));
        return std::nullopt;
    }
    if (const char* problem = relativeNameProblem(name, TrailingSlash::Refused)) {
        log_.write(fmt::format("Data file name \"{}\" refused: {}", printableName(name), problem));
        return std::nullopt;
    }
    fs::path path = folder_ / fs::path(name);
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder_, ec);
    const fs::path resolved = ec ? fs::path() : fs::weakly_canonical(path, ec);
    if (ec || !isStrictlyWithin(base, resolved)) {
        log_.write(fmt::format("Data file name \"{}\" refused: it resolves outside the data folder {}",
                               printableName(name), folder_.string()));
        return std::nullopt;
    }
    return path;
}

bool DataFiles::exists(std::string_view name) const {
    const auto path = resolve(name, "checked");
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFiles::read(std::string_view name) const {
    const auto path = resolve(name, "read");
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::exists(*path, ec)) return std::nullopt;
    if (!fs::is_regular_file(*path, ec)) {
        log_.write(fmt::format("Data file {} not read: {} is not a regular file", printableName(name), path->string()));
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string bytes;
    if (in.is_open()) bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        log_.write(fmt::format("Data file {} could not be read from {}", printableName(name), path->string()));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> DataFiles::readText(std::string_view name) const { return read(name); }

std::optional<std::vector<std::uint8_t>> DataFiles::readBytes(std::string_view name) const {
    auto bytes = read(name);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool DataFiles::writeAtomically(std::string_view name, std::string_view text) {
    return writeAtomically(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool DataFiles::writeAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto path = resolve(name, "written");
    if (!path) return false;
    const fs::path parent = path->parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        log_.write(fmt::format("Data file {} not written: folder {} could not be made: {}", printableName(name),
                               parent.string(), ec.message()));
        return false;
    }

    // Beside the target, so the rename stays on one filesystem and is atomic.
    std::string temporary = (parent / fmt::format(".{}.tmp-XXXXXX", path->filename().string())).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        log_.write(fmt::format("Data file {} not written: no temporary file in {}: {}", printableName(name),
                               parent.string(), errnoText()));
        return false;
    }
    std::string failure;
    if (!writeAll(fd, bytes))
        failure = "writing failed: " + errnoText();
    else if (::fsync(fd) != 0)
        failure = "flushing failed: " + errnoText();
    if (::close(fd) != 0 && failure.empty()) failure = "closing failed: " + errnoText();
    if (failure.empty() && ::rename(temporary.c_str(), path->c_str()) != 0)
        failure = "replacing it failed: " + errnoText();
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        log_.write(fmt::format("Data file {} not written to {}: {}", printableName(name), path->string(), failure));
        return false;
    }

    // The rename itself is only durable once the folder is flushed; some filesystems cannot,
    // and the file is in place either way, so this is best effort.
    const int folderFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool DataFiles::remove(std::string_view name) {
    const auto path = resolve(name, "removed");
    if (!path) return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*path, ec))) return false;
    if (fs::is_directory(fs::symlink_status(*path, ec))) {
        log_.write(fmt::format("Data file {} not removed: {} is a folder", printableName(name), path->string()));
        return false;
    }
    const bool removed = fs::remove(*path, ec);
    if (ec)
        log_.write(
            fmt::format("Data file {} not removed from {}: {}", printableName(name), path->string(), ec.message()));
    return removed;
}

} // namespace wr
