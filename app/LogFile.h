#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace wr {

// The --log file, appended to line by line. Opened close-on-exec: a program the game starts
// (the address opener) must not inherit it.
class LogFile {
public:
    LogFile() = default;
    ~LogFile() {
        if (file_) std::fclose(file_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool open(const std::filesystem::path& path) {
        file_ = std::fopen(path.c_str(), "ae");
        return file_ != nullptr;
    }
    explicit operator bool() const { return file_ != nullptr; }
    void write(std::string_view line) {
        if (!file_) return;
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }

private:
    std::FILE* file_ = nullptr;
};

} // namespace wr
