#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/PrefsDatabase.h"

#include <fmt/format.h>

#include <utility>

namespace wr {

struct PrefsStore::Impl {
    explicit Impl(Log& log) : log(log) {}

    // Reopening a file that failed costs system calls; frames with changes try it this often.
    static constexpr int kFramesBetweenReopening = 300;

    Log& log;
    PrefsValues values;
    // Keys whose state in the file differs from `values`; the commit writes their current
    // state (or deletes them), so repeated writes of a key within a frame cost one row.
    PrefsKeys dirty;
    bool clearFile = false; // deleteAll since the last commit: empty the table first
    // Null while progress lives in memory only. Declared after `values`, which its
    // statements' bindings point into, so that it goes first.
    std::unique_ptr<PrefsDatabase> database;
    bool hasFile = false; // made for a file, whether or not it is open
    bool blocked = false; // savingBlocked()
    int framesUntilReopening = 0;

    bool onDisk() const { return database != nullptr; }

    void markDirty(std::string_view key) {
        if (!hasFile) return;
        auto at = dirty.lower_bound(key);
        if (at == dirty.end() || *at != key) dirty.emplace_hint(at, key);
    }

    void committed() {
        dirty.clear();
        clearFile = false;
    }
};

PrefsStore::PrefsStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), impl_(std::make_unique<Impl>(log)) {
    impl_->hasFile = true;
    impl_->database = PrefsDatabase::open(file_, log, impl_->values);
    if (!impl_->onDisk()) setBlocked(true);
}

PrefsStore::PrefsStore(Log& log) : impl_(std::make_unique<Impl>(log)) {}

PrefsStore::~PrefsStore() {
    if (!impl_->hasFile) return;
    const std::size_t changes = impl_->dirty.size() + impl_->clearFile;
    if (!impl_->onDisk() && (changes == 0 || !reopen())) {
        if (changes > 0)
            impl_->log.write(fmt::format("Saved progress {}: {} changes could not be saved before closing and are lost",
                                         file_.string(), changes));
        return;
    }
    // Said even if a failure was already logged: this is the last chance and it is gone.
    if (!impl_->database->commitBeforeClose(impl_->values, impl_->dirty, impl_->clearFile))
        impl_->log.write(fmt::format("Saved progress {}: {} changes could not be saved before closing and are lost",
                                     file_.string(), changes));
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

std::optional<PrefsValue> PrefsStore::get(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return it->second;
}

void PrefsStore::setInt(std::string_view key, int value) {
    auto& values = impl_->values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;
        it->second = value;
    }
    impl_->markDirty(key);
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    auto& values = impl_->values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::string(value));
    } else {
        if (std::string* old = std::get_if<std::string>(&it->second)) {
            if (*old == value) return;
            old->assign(value);
        } else {
            it->second = std::string(value);
        }
    }
    impl_->markDirty(key);
}

void PrefsStore::deleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->markDirty(key);
}

void PrefsStore::deleteAll() {
    // With nothing in memory an open file holds at most the dirty keys, which the commit
    // deletes anyway; a file not open yet may hold anything.
    const bool fileUnread = impl_->hasFile && !impl_->onDisk();
    if (impl_->values.empty() && !fileUnread) return;
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearFile = impl_->hasFile;
}

void PrefsStore::commitFrame() {
    // Most frames change nothing; they should cost this test and no more.
    if (impl_->dirty.empty() && !impl_->clearFile) return;
    if (!impl_->onDisk()) {
        if (!impl_->hasFile || --impl_->framesUntilReopening > 0 || !reopen()) return;
    }
    const bool saved = impl_->database->commitFrame(impl_->values, impl_->dirty, impl_->clearFile);
    if (saved) impl_->committed();
    setBlocked(!saved);
}

void PrefsStore::flush() {
    if (!impl_->hasFile || (!impl_->onDisk() && !reopen())) return;
    const bool saved = impl_->database->flush(impl_->values, impl_->dirty, impl_->clearFile);
    if (saved) impl_->committed();
    setBlocked(!saved);
}

bool PrefsStore::savingBlocked() const { return impl_->blocked; }

void PrefsStore::setBlocked(bool blocked) {
    if (impl_->blocked == blocked) return;
    impl_->blocked = blocked;
    savingBlockedChanged(blocked);
}

bool PrefsStore::reopen() {
    impl_->framesUntilReopening = Impl::kFramesBetweenReopening;
    PrefsValues saved;
    // The failure was said when the store opened; the tries after it stay quiet.
    auto database = PrefsDatabase::open(file_, impl_->log, saved, false);
    if (!database) return false;
    // The file's progress comes back, and what this session changed goes over it: the keys
    // it wrote take their new values, the ones it deleted stay deleted.
    if (!impl_->clearFile) {
        for (const std::string& key : impl_->dirty) {
            auto mine = impl_->values.find(key);
            if (mine == impl_->values.end())
                saved.erase(key);
            else
                saved.insert_or_assign(key, mine->second);
        }
        impl_->values = std::move(saved);
    }
    impl_->database = std::move(database);
    impl_->log.write(fmt::format("Saved progress {} can be written again; {} changes kept in memory are saved now",
                                 file_.string(), impl_->dirty.size() + impl_->clearFile));
    return true;
}

std::vector<std::pair<std::string, PrefsValue>> PrefsStore::entries() const {
    return {impl_->values.begin(), impl_->values.end()};
}

} // namespace wr
