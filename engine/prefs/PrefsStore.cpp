#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/PrefsDatabase.h"

#include <fmt/format.h>

#include <utility>

namespace wr {

struct PrefsStore::Impl {
    explicit Impl(Log& log) : log(log) {}

    Log& log;
    PrefsValues values;
    // Keys whose state in the file differs from `values`; the commit writes their current
    // state (or deletes them), so repeated writes of a key within a frame cost one row.
    PrefsKeys dirty;
    bool clearFile = false; // deleteAll since the last commit: empty the table first
    // Null while progress lives in memory only. Declared after `values`, which its
    // statements' bindings point into, so that it goes first.
    std::unique_ptr<PrefsDatabase> database;

    bool onDisk() const { return database != nullptr; }

    void markDirty(std::string_view key) {
        if (!onDisk()) return;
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
    impl_->database = PrefsDatabase::open(file_, log, impl_->values);
}

PrefsStore::PrefsStore(Log& log) : impl_(std::make_unique<Impl>(log)) {}

PrefsStore::~PrefsStore() {
    if (!impl_->onDisk()) return;
    const std::size_t changes = impl_->dirty.size() + impl_->clearFile;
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
    // With nothing in memory the file holds at most the dirty keys, which the commit
    // deletes anyway.
    if (impl_->values.empty()) return;
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearFile = impl_->onDisk();
}

void PrefsStore::commitFrame() {
    // Most frames change nothing; they should cost this test and no more.
    if (!impl_->onDisk() || (impl_->dirty.empty() && !impl_->clearFile)) return;
    if (impl_->database->commitFrame(impl_->values, impl_->dirty, impl_->clearFile)) impl_->committed();
}

void PrefsStore::flush() {
    if (!impl_->onDisk()) return;
    if (impl_->database->flush(impl_->values, impl_->dirty, impl_->clearFile)) impl_->committed();
}

std::vector<std::pair<std::string, PrefsValue>> PrefsStore::entries() const {
    return {impl_->values.begin(), impl_->values.end()};
}

} // namespace wr
