/*
 * Reads a whole file into a string under a size limit, checking its kind and size before the first
 * read. The checks and the reads go through one descriptor, so they concern the same file even if
 * the path is replaced meanwhile. The measured size is a first guess at the buffer; the end of the
 * file is found by reading.
 */
#include "engine/res/FileRead.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wr {

namespace {

// Closes the descriptor on every return path. Copying is disabled because two owners would close
// it twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& problem) {
    // Non-blocking only so that opening a pipe cannot hang; a regular file ignores it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        problem = fmt::format("cannot be opened ({})", std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        problem = fmt::format("cannot be examined ({})", std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "is a folder, not a regular file" : "is not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] { problem = fmt::format("is larger than {} bytes", limit); };
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        tooLarge();
        return std::nullopt;
    }

    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, and a read of zero bytes would look
        // like one, so room is made first. With limit 10 and a 5-byte file, the buffer grows to
        // 11; the next read returns 0 and ends the loop. Had the file grown, an 11th byte would
        // show it is too large.
        if (have == bytes.size()) {
            // The file may have grown since it was measured; read on, one byte past the limit.
            if (bytes.size() > limit) break;
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + have, bytes.size() - have);
        // A signal interrupted the read before it got any bytes; nothing is lost by trying again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = fmt::format("failed while reading ({})", std::strerror(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) {
        tooLarge();
        return std::nullopt;
    }
    // Cuts off the unused room, also when the file shrank after it was measured.
    bytes.resize(have);
    return bytes;
}

} // namespace wr
