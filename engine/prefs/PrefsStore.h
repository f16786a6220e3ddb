#pragma once

#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wr {

using PrefsValue = std::variant<int, std::string>;

// The player's saved progress: 32-bit integers and texts by key, in an SQLite file.
// Reads and writes go to memory at once; the frame's writes reach the file in one
// transaction when the frame ends (commitFrame), so a crash loses at most the frame it
// died in. flush() commits at once and syncs to the disk.
class PrefsStore {
public:
    // Opens or creates the store at `file`. A file that SQLite finds is not a store is moved
    // aside (logged with both paths) and the store starts empty. When the file cannot be used
    // for any other reason (full disk, permissions, held by another program) every file is
    // left as it is, progress is kept in memory, savingBlocked() says so, and opening is
    // tried again at each flush and every few hundred frames with changes.
    PrefsStore(std::filesystem::path file, Log& log);
    // A store with no file, for tests and tools that must not touch the disk.
    explicit PrefsStore(Log& log);
    ~PrefsStore(); // commits what is pending
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key holds one kind; reading it as the other kind gives the reader's default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    std::optional<PrefsValue> get(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    void commitFrame();
    void flush();

    // True while the file this store is for is not taking its changes: they are kept in
    // memory and retried. Never true for a store made without a file.
    bool savingBlocked() const;
    // Raised with the new value each time savingBlocked() changes, for an on-screen notice.
    Event<bool> savingBlockedChanged;

    // Every key in key order, for dumps and the debug tools.
    std::vector<std::pair<std::string, PrefsValue>> entries() const;
    const std::filesystem::path& file() const { return file_; }

private:
    struct Impl;
    void setBlocked(bool blocked);
    bool reopen();
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

} // namespace wr
