/*
 * Reads, replaces, extends and deletes files below one folder, keeping every name inside it. Each
 * operation first passes its name through resolve(), which checks the text and the location it
 * leads to. Reads then use the path that returns, while writes, appends and removals call
 * openParent() and work relative to the descriptor it hands back, using the path only in log
 * messages. Failures are reported through the return value, mostly with a log line. Construction
 * also sweeps the folder for temporary files that earlier writes left behind.
 */
#include "engine/net/DataFiles.h"

#include "engine/base/ContainedPath.h"
#include "engine/core/World.h"
#include "engine/res/FileRead.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wr {

namespace fs = std::filesystem;

namespace {

// Compares whole path parts, not characters, so "/x/data2/a" is not inside "/x/data". Both paths
// must already be resolved, as ".." is treated here like any other part. The base itself does not
// count as within: something must be left of the candidate once the base is used up.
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

// Sole owner of a file descriptor, with -1 for none. Declaring the moves removes the copies, so
// two objects cannot close the same number.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The temporary file of a write: ".NAME.tmp-XXXXXX", NAME cut so the whole fits in a name.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;
constexpr std::size_t kNameMax = NAME_MAX;

// The leading dot, the mark and the random letters take 1 + 5 + 6 = 12 bytes. With a NAME_MAX of
// 255, that leaves 243 for the leaf, and a longer one is cut. The array size less one leaves the
// terminating zero out of the draw.
std::string temporaryName(std::string_view leaf, std::mt19937_64& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t room = kNameMax - 1 - kTemporaryMark.size() - kTemporarySuffix;
    std::string name = "." + std::string(leaf.substr(0, room)) + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Must match what temporaryName() builds, or the sweep misses files or deletes the wrong ones. For
// ".list.json.tmp-a1B2c3", 21 bytes long, the mark is expected at 21 - 6 - 5 = 10. The six last
// characters themselves are not examined.
bool isTemporaryName(const std::string& name) {
    if (name.size() < 1 + kTemporaryMark.size() + kTemporarySuffix || name.front() != '.') return false;
    const std::size_t mark = name.size() - kTemporarySuffix - kTemporaryMark.size();
    return std::string_view(name).substr(mark, kTemporaryMark.size()) == kTemporaryMark;
}

// A write killed half-way leaves its temporary file; one this old belongs to no write still going.
constexpr auto kStaleAfter = std::chrono::minutes(1);

// write() may take fewer bytes than offered: if 4 of 10 are accepted, the loop goes on with the
// remaining 6. A call interrupted by a signal is repeated. An empty span succeeds without any
// write. On failure, the bytes already accepted stay in the file.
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
    removeStaleTemporaries();
}

// `action` is a past participle that completes the log message, such as "read" or "written". The
// path returned is the plain join of folder and name, not the resolved one, so links in it are
// still links.
std::optional<fs::path> DataFiles::resolve(std::string_view name, const char* action) const {
    if (folder_.empty()) {
        log_.write(fmt::format("Data file {} not {}: no data folder is set", printableName(name), action));
        return std::nullopt;
    }
    if (const char* problem = relativeNameProblem(name, TrailingSlash::Refused)) {
        log_.write(fmt::format("Data file name \"{}\" refused: {}", printableName(name), problem));
        return std::nullopt;
    }
    // Said as what it is: the system would only answer "name too long" to the checks below.
    for (const auto& part : fs::path(name))
        if (part.native().size() > kNameMax) {
            log_.write(fmt::format("Data file name \"{}\" refused: a part of it is longer than {} bytes",
                                   printableName(name), kNameMax));
            return std::nullopt;
        }
    fs::path path = folder_ / fs::path(name);
    // PATH_MAX counts the terminating zero, hence the >= here and the PATH_MAX - 1 in the message.
    if (path.native().size() >= PATH_MAX) {
        log_.write(fmt::format("Data file name \"{}\" refused: in the data folder it makes a path longer than {} bytes",
                               printableName(name), PATH_MAX - 1));
        return std::nullopt;
    }
    std::error_code ec;
    // The weak form accepts parts that do not exist yet, which a first write needs. If "cache" in
    // "/x/data" is a link to "/tmp", then "cache/a" resolves to "/tmp/a" and is refused. A
    // location that cannot be resolved at all is refused in the same way.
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
    // Follows a link that stays inside the folder. A folder, or an error while looking, counts as
    // no file.
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFiles::read(std::string_view name) const {
    const auto path = resolve(name, "read");
    if (!path) return std::nullopt;
    std::error_code ec;
    // Leaves quietly, because a missing file is an ordinary answer for callers; the failures after
    // this are logged.
    if (!fs::exists(*path, ec)) return std::nullopt;
    if (!fs::is_regular_file(*path, ec)) {
        log_.write(fmt::format("Data file {} not read: {} is not a regular file", printableName(name), path->string()));
        return std::nullopt;
    }
    // 2^30 bytes, or 1 GiB, is the size limit given to readRegularFile().
    constexpr std::size_t kLargest = std::size_t{1} << 30;
    std::string problem;
    auto bytes = readRegularFile(*path, kLargest, problem);
    if (!bytes)
        log_.write(
            fmt::format("Data file {} could not be read from {}: it {}", printableName(name), path->string(), problem));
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

std::optional<DataFiles::Parent> DataFiles::openParent(std::string_view name, bool create, const char* action) const {
    // The folder itself is the player's choice and may be reached through links; below it,
    // every part is opened one at a time without following any, so a part swapped for a
    // link after the name was checked leads nowhere instead of outside.
    std::error_code ec;
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed open() just below.
    if (create) fs::create_directories(folder_, ec);
    Descriptor at(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid()) {
        log_.write(fmt::format("Data file {} not {}: the data folder {} cannot be opened: {}", printableName(name),
                               action, folder_.string(), errnoText()));
        return std::nullopt;
    }
    const fs::path relative(name);
    std::vector<std::string> parts;
    for (const auto& part : relative)
        if (!part.empty()) parts.push_back(part.string());
    // Walks every part but the last. For "cache/icons/a.png" it opens "cache", then "icons"
    // relative to it, and "a.png" becomes the leaf. A name of one part skips the loop and yields
    // the data folder itself. Writing i + 1 on the left avoids wrapping below zero if there are no
    // parts.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        int fd = ::openat(at.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            // EEXIST means someone else made the folder after the failed open, which serves as
            // well. The second open still checks that it is a real folder.
            if (::mkdirat(at.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
                log_.write(fmt::format("Data file {} not {}: folder {} could not be made: {}", printableName(name),
                                       action, parts[i], errnoText()));
                return std::nullopt;
            }
            fd = ::openat(at.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            const bool notAFolder = errno == ENOTDIR || errno == ELOOP;
            // Without `create`, a missing folder only means the file is absent, so nothing is
            // logged.
            if (errno != ENOENT || create)
                log_.write(fmt::format("Data file {} not {}: {} {}", printableName(name), action, parts[i],
                                       notAFolder ? "could not be made: it is a file or a link, not a folder"
                                                  : "cannot be opened: " + errnoText()));
            return std::nullopt;
        }
        // The assignment closes the parent's descriptor, which is no longer needed once its child
        // is open.
        at = Descriptor(fd);
    }
    // release() gives up ownership; otherwise the destructor would close the descriptor before the
    // caller could use it.
    return Parent{at.release(), parts.empty() ? std::string() : parts.back()};
}

bool DataFiles::writeAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto path = resolve(name, "written");
    if (!path) return false;
    auto parent = openParent(name, true, "written");
    if (!parent) return false;
    // Takes over the descriptor, so every return below closes it.
    const Descriptor folder(parent->fd);

    // Beside the target, so the rename stays on one filesystem and is atomic.
    static std::mt19937_64 random{std::random_device{}()};
    std::string temporary;
    Descriptor file;
    // O_EXCL makes the open fail if the name is taken, so another write's temporary file is never
    // reused. Only that collision is worth a new name; other errors end the loop at once. errno
    // still belongs to openat() afterwards, since moving an invalid Descriptor closes nothing.
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporaryName(parent->leaf, random);
        file = Descriptor(
            ::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST) break;
    }
    if (!file.valid()) {
        log_.write(fmt::format("Data file {} not written: no temporary file in {}: {}", printableName(name),
                               path->parent_path().string(), errnoText()));
        return false;
    }
    // Holds the first failure, and each later step runs only while it is empty, apart from the
    // close. The flush has to come before the rename, or a power cut could leave the new name
    // pointing at data that never reached the disk.
    std::string failure;
    if (!writeAll(file.get(), bytes))
        failure = "writing failed: " + errnoText();
    else if (::fsync(file.get()) != 0)
        failure = "flushing failed: " + errnoText();
    // Released first, so the destructor does not close the same number again. The close comes
    // first in the condition because it must happen even after a failed write.
    if (::close(file.release()) != 0 && failure.empty()) failure = "closing failed: " + errnoText();
    // Replaces the directory entry: a link at the target is itself replaced, not followed. The
    // target also takes on the temporary file's 0600 mode, whatever mode it had before.
    if (failure.empty() && ::renameat(folder.get(), temporary.c_str(), folder.get(), parent->leaf.c_str()) != 0)
        failure = "replacing it failed: " + errnoText();
    if (!failure.empty()) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        log_.write(fmt::format("Data file {} not written to {}: {}", printableName(name), path->string(), failure));
        return false;
    }

    // The rename itself is only durable once the folder is flushed; some filesystems cannot,
    // and the file is in place either way, so this is best effort.
    ::fsync(folder.get());
    return true;
}

bool DataFiles::append(std::string_view name, std::string_view text) {
    const auto path = resolve(name, "appended to");
    if (!path) return false;
    auto parent = openParent(name, true, "appended to");
    if (!parent) return false;
    const Descriptor folder(parent->fd);
    // O_APPEND puts each write at the current end of the file, even if another process has
    // extended it meanwhile. Unlike the replacing write, this changes the existing file in place,
    // so a link as the last part is refused.
    Descriptor file(
        ::openat(folder.get(), parent->leaf.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) {
        log_.write(fmt::format("Data file {} not appended to at {}: {}", printableName(name), path->string(),
                               errno == ELOOP ? "it is a link" : errnoText()));
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the one written
    // to.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        log_.write(
            fmt::format("Data file {} not appended to: {} is not a regular file", printableName(name), path->string()));
        return false;
    }
    std::string failure;
    if (!writeAll(file.get(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}))
        failure = "writing failed: " + errnoText();
    else if (::fsync(file.get()) != 0)
        failure = "flushing failed: " + errnoText();
    if (::close(file.release()) != 0 && failure.empty()) failure = "closing failed: " + errnoText();
    if (!failure.empty()) {
        log_.write(fmt::format("Data file {} not appended to at {}: {}", printableName(name), path->string(), failure));
        return false;
    }
    return true;
}

// Searches subfolders too, since temporary files are made beside their targets. Errors on single
// entries skip them, and an error while advancing ends the sweep.
void DataFiles::removeStaleTemporaries() {
    std::error_code ec;
    if (folder_.empty() || !fs::is_directory(folder_, ec)) return;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (auto it = fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Looks at the entry itself, so a link that happens to bear such a name is left alone.
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !fs::is_regular_file(status) || !isTemporaryName(it->path().filename().string())) continue;
        const auto written = it->last_write_time(ec);
        // A file written 20 seconds ago may belong to another process still writing and stays; one
        // 90 seconds old goes. A time in the future gives a negative age and also stays.
        if (ec || now - written < kStaleAfter) continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    if (removed > 0)
        log_.write(fmt::format("Data folder {}: removed {} unfinished files left by writes that were cut short",
                               folder_.string(), removed));
}

bool DataFiles::remove(std::string_view name) {
    const auto path = resolve(name, "removed");
    if (!path) return false;
    // Passes false for `create`, so removing a file never makes the folders leading to it.
    auto parent = openParent(name, false, "removed");
    if (!parent) return false;
    const Descriptor folder(parent->fd);
    struct stat info {};
    // Examines the last part without following it, and unlinkat() below likewise removes a link
    // rather than its target. An absent file ends here without a log line.
    if (::fstatat(folder.get(), parent->leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        log_.write(fmt::format("Data file {} not removed: {} is a folder", printableName(name), path->string()));
        return false;
    }
    if (::unlinkat(folder.get(), parent->leaf.c_str(), 0) != 0) {
        log_.write(
            fmt::format("Data file {} not removed from {}: {}", printableName(name), path->string(), errnoText()));
        return false;
    }
    return true;
}

} // namespace wr
