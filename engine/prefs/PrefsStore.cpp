#include "engine/prefs/PrefsStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace wr {

namespace {

namespace fs = std::filesystem;

// Stamped into the file header so a database of another program is never taken for ours.
constexpr int kApplicationId = 0x57527072; // "WRpr"
constexpr int kSchemaVersion = 1;

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// Opening, flushing and quitting may wait a little for another process holding the file;
// a frame commit never waits, it retries next frame instead.
constexpr int kPatientBusyMs = 500;

constexpr const char* kCreateSchema = "CREATE TABLE prefs("
                                      "key TEXT PRIMARY KEY NOT NULL, "
                                      "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), "
                                      "int_value INTEGER, "
                                      "text_value TEXT) WITHOUT ROWID";

constexpr int kUpsertBatch = 16;

std::string upsertSql(int rows) {
    std::string sql = "INSERT INTO prefs(key, kind, int_value, text_value) VALUES ";
    for (int row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
                 "text_value = excluded.text_value";
}

// Binds one row of an upsert; the key and text stay owned by the store's map.
void bindRow(sqlite3_stmt* stmt, int row, const std::string& key, const PrefsValue& value) {
    const int at = row * 4;
    sqlite3_bind_text(stmt, at + 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, at + 2, kKindInt);
        sqlite3_bind_int(stmt, at + 3, *i);
        sqlite3_bind_null(stmt, at + 4);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(stmt, at + 2, kKindText);
        sqlite3_bind_null(stmt, at + 3);
        sqlite3_bind_text(stmt, at + 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

struct ColumnShape {
    const char* name;
    const char* type;
    int pk;
};
constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", 1},
    {"kind", "INTEGER", 0},
    {"int_value", "INTEGER", 0},
    {"text_value", "TEXT", 0},
};

// Keys come from scripts and content; keep log lines on one line and of sane length.
std::string printable(std::string_view key) {
    std::string out;
    for (char c : key.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (key.size() > 60) out += "...";
    return out;
}

std::string describe(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (SQLite code {})", message, rc);
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void reset() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

    // Steps a statement that returns no rows and makes it ready for the next use.
    int run() {
        int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs a one-off statement and hands each row to `row`; for opening, not the hot path.
int query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (row) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool isLockConflict(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

bool looksLikeSqlite(const fs::path& path) {
    constexpr char kMagic[] = "SQLite format 3"; // with its terminating zero: the file's first 16 bytes
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return true; // let SQLite say what is wrong
    if (size == 0) return true;
    char header[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::equal(header, header + sizeof header, kMagic);
}

constexpr std::string_view kSiblings[] = {"-wal", "-shm", "-journal"};

} // namespace

struct PrefsStore::Impl {
    enum class Outcome { Ready, NotAStore, InUse, ReadOnly, CannotCreate };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    Impl(Log& log, fs::path file) : log(log), file(std::move(file)) {}
    ~Impl() { close(); }

    Log& log;
    fs::path file;
    std::map<std::string, PrefsValue, std::less<>> values;
    // Keys whose state in the file differs from `values`; the commit writes their current
    // state (or deletes them), so repeated writes of a key within a frame cost one row.
    std::set<std::string, std::less<>> dirty;
    bool clearFile = false; // deleteAll since the last commit: empty the table first
    bool unsynced = false;  // commits made since the last sync to the disk
    bool failing = false;   // a failed commit was logged; stay quiet until one succeeds

    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, upsertBatch, erase, eraseAll, syncFull, syncNormal, touchHeader;
    std::vector<const std::pair<const std::string, PrefsValue>*> saving; // reused by each commit

    bool onDisk() const { return db != nullptr; }

    void open();
    Attempt tryOpen();
    Attempt checkAndLoad();
    std::optional<fs::path> moveAside(std::string& problem);
    void close();

    void markDirty(std::string_view key) {
        if (!onDisk()) return;
        auto at = dirty.lower_bound(key);
        if (at == dirty.end() || *at != key) dirty.emplace_hint(at, key);
    }

    bool commitPending(bool syncToDisk);
    void reportFailure(const std::string& what);
};

void PrefsStore::Impl::open() {
    const std::string where = file.string();
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            log.write(fmt::format("Saved progress cannot be kept at {}: cannot create the folder {} ({}); progress "
                                  "stays in memory and will not be saved",
                                  where, file.parent_path().string(), ec.message()));
            return;
        }
    }

    Attempt attempt = tryOpen();
    if (attempt.outcome == Outcome::NotAStore) {
        std::string problem;
        auto moved = moveAside(problem);
        if (!moved) {
            log.write(fmt::format("Saved progress {} is not a usable store ({}) and cannot be moved aside ({}); "
                                  "leaving it untouched, progress stays in memory and will not be saved",
                                  where, attempt.reason, problem));
            return;
        }
        log.write(fmt::format("Saved progress {} is not a usable store ({}); moved it aside to {} and starting with "
                              "empty progress",
                              where, attempt.reason, moved->string()));
        attempt = tryOpen();
        if (attempt.outcome != Outcome::Ready) attempt.outcome = Outcome::CannotCreate;
    }

    switch (attempt.outcome) {
    case Outcome::Ready:
        sqlite3_busy_timeout(db, 0);
        return;
    case Outcome::InUse:
        log.write(fmt::format("Saved progress {} is in use by another program ({}); progress stays in memory and will "
                              "not be saved",
                              where, attempt.reason));
        break;
    case Outcome::ReadOnly:
        log.write(fmt::format("Saved progress {} cannot be written ({}); leaving it untouched, progress stays in "
                              "memory and will not be saved",
                              where, attempt.reason));
        break;
    case Outcome::NotAStore:
    case Outcome::CannotCreate:
        log.write(fmt::format("Saved progress cannot be created at {} ({}); progress stays in memory and will not be "
                              "saved",
                              where, attempt.reason));
        break;
    }
    close();
    values.clear();
}

PrefsStore::Impl::Attempt PrefsStore::Impl::tryOpen() {
    close();
    values.clear();
    const bool existed = present(file);
    std::error_code ec;
    if (existed && !fs::is_regular_file(file, ec))
        return {Outcome::NotAStore, fs::is_directory(file, ec) ? "a folder is in the way" : "not a regular file"};

    // SQLite, handed a file that is no database, would still take over any -wal and -shm
    // beside it; those belong to the bad file and must reach the player untouched.
    if (existed && !looksLikeSqlite(file)) return {Outcome::NotAStore, "not a database"};

    // The store belongs to the game thread; SQLite's own locking would only cost time.
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, kFlags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = describe(db, rc);
        close();
        return {existed ? Outcome::NotAStore : Outcome::CannotCreate, reason};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kPatientBusyMs);
    // Until the file proves to be ours, closing must not fold its log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly opens a write-protected file read-only; every commit would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        close();
        return {Outcome::ReadOnly, "the file is write-protected"};
    }

    Attempt result = checkAndLoad();
    if (result.outcome == Outcome::NotAStore && !existed) result.outcome = Outcome::CannotCreate;
    if (result.outcome != Outcome::Ready) {
        close();
        values.clear();
        return result;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

PrefsStore::Impl::Attempt PrefsStore::Impl::checkAndLoad() {
    auto failed = [this](int rc, std::string_view doing) {
        return Attempt{isLockConflict(rc) ? Outcome::InUse : Outcome::NotAStore,
                       fmt::format("{}: {}", doing, describe(db, rc))};
    };

    int applicationId = 0, version = 0, objects = 0;
    if (int rc = query(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the header");
    if (int rc = query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the header");
    if (int rc = query(db, "SELECT count(*) FROM sqlite_schema",
                       [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the schema");

    if (applicationId == 0 && version == 0 && objects == 0) {
        // A brand-new (or zero-length) file. The schema goes in while the file is still in
        // rollback-journal mode: a kill during this leaves either nothing or the whole
        // schema, never a half-made file that the next start would take for a stranger.
        const std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; "
                                               "PRAGMA user_version = {}; COMMIT",
                                               kCreateSchema, kApplicationId, kSchemaVersion);
        if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Attempt a = failed(rc, "creating the store");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return a;
        }
    } else {
        if (applicationId != kApplicationId)
            return {Outcome::NotAStore, applicationId == 0 ? "a database of another program"
                                                           : fmt::format("a database of another program (application "
                                                                         "id {:#x})",
                                                                         static_cast<unsigned>(applicationId))};
        if (version != kSchemaVersion)
            return {Outcome::NotAStore,
                    fmt::format("store layout {} where this game reads layout {}", version, kSchemaVersion)};
        std::size_t column = 0;
        bool shapeMatches = true;
        int rc = query(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", [&](sqlite3_stmt* s) {
            if (column >= std::size(kColumns)) {
                shapeMatches = false;
                return;
            }
            const ColumnShape& want = kColumns[column++];
            shapeMatches = shapeMatches && columnText(s, 0) == want.name && columnText(s, 1) == want.type &&
                           sqlite3_column_int(s, 2) == want.pk;
        });
        if (rc != SQLITE_OK) return failed(rc, "reading the schema");
        if (!shapeMatches || column != std::size(kColumns)) return {Outcome::NotAStore, "its prefs table is malformed"};
    }

    std::string verdict;
    if (int rc = query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { verdict = columnText(s, 0); }))
        return failed(rc, "checking the file");
    if (verdict != "ok") return {Outcome::NotAStore, fmt::format("damaged: {}", verdict)};

    std::string mode;
    if (int rc = query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); }))
        return failed(rc, "switching to write-ahead logging");
    if (mode != "wal")
        log.write(fmt::format("Saved progress {} cannot use write-ahead logging (journal mode is {}); saving may be "
                              "slower",
                              file.string(), mode));
    // In WAL mode NORMAL still survives a killed process: only a power cut can undo the
    // last commits, and flush() covers what must survive even that.
    if (int rc = query(db, "PRAGMA synchronous = NORMAL")) return failed(rc, "setting up");

    const std::string touchHeaderSql = fmt::format("PRAGMA user_version = {}", kSchemaVersion);
    const std::string upsertOne = upsertSql(1), upsertMany = upsertSql(kUpsertBatch);
    struct Prepared {
        Statement& statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {begin, "BEGIN IMMEDIATE"},
        {commit, "COMMIT"},
        {rollback, "ROLLBACK"},
        {upsert, upsertOne.c_str()},
        {upsertBatch, upsertMany.c_str()},
        {erase, "DELETE FROM prefs WHERE key = ?1"},
        {eraseAll, "DELETE FROM prefs"},
        {syncFull, "PRAGMA synchronous = FULL"},
        {syncNormal, "PRAGMA synchronous = NORMAL"},
        // A write that changes nothing, so that flush() has a commit to sync.
        {touchHeader, touchHeaderSql.c_str()},
    };
    for (const Prepared& p : statements)
        if (int rc = p.statement.prepare(db, p.sql); rc != SQLITE_OK) return failed(rc, "preparing the statements");

    int ignored = 0;
    int rc = query(db, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
        const int kind = sqlite3_column_int(s, 1);
        if (kind == kKindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                values.emplace(columnText(s, 0), static_cast<int>(v));
                return;
            }
        } else if (kind == kKindText && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
            values.emplace(columnText(s, 0), columnText(s, 3));
            return;
        }
        ++ignored;
    });
    if (rc != SQLITE_OK) return failed(rc, "reading the entries");
    if (ignored > 0)
        log.write(fmt::format("Saved progress {}: ignored {} entries that are neither a whole number nor a text",
                              file.string(), ignored));
    return {Outcome::Ready, {}};
}

std::optional<fs::path> PrefsStore::Impl::moveAside(std::string& problem) {
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
    fs::path target;
    for (int n = 1; n <= 1000 && target.empty(); ++n) {
        fs::path candidate = withSuffix(file, ".corrupt-" + stamp + (n > 1 ? fmt::format("-{}", n) : ""));
        bool taken = present(candidate);
        for (std::string_view sibling : kSiblings) taken = taken || present(withSuffix(candidate, sibling));
        if (!taken) target = candidate;
    }
    if (target.empty()) {
        problem = "every spare name is taken";
        return std::nullopt;
    }

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        problem = fmt::format("renaming to {}: {}", target.string(), ec.message());
        return std::nullopt;
    }
    // A leftover -wal beside the new file would be replayed into it, so the siblings go
    // with the file or the new store is not made.
    for (std::string_view sibling : kSiblings) {
        fs::path from = withSuffix(file, sibling);
        if (!present(from)) continue;
        fs::rename(from, withSuffix(target, sibling), ec);
        if (ec) {
            problem = fmt::format("moved the file to {} but not {} ({})", target.string(), from.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

void PrefsStore::Impl::close() {
    for (Statement* s :
         {&begin, &commit, &rollback, &upsert, &upsertBatch, &erase, &eraseAll, &syncFull, &syncNormal, &touchHeader})
        s->reset();
    if (db) {
        if (int rc = sqlite3_close(db); rc != SQLITE_OK)
            log.write(fmt::format("Saved progress {} did not close cleanly: {}", file.string(), describe(db, rc)));
        db = nullptr;
    }
}

void PrefsStore::Impl::reportFailure(const std::string& what) {
    if (failing) return;
    failing = true;
    log.write(fmt::format("Saved progress could not be written to {} while {}; the changes are kept in memory and "
                          "retried",
                          file.string(), what));
}

bool PrefsStore::Impl::commitPending(bool syncToDisk) {
    const bool nothingNew = dirty.empty() && !clearFile;
    if (!onDisk() || (nothingNew && !(syncToDisk && unsynced))) return true;

    std::string where;
    int rc = SQLITE_OK;
    auto fail = [&](std::string_view what, int code) {
        // Captured now: the rollback below would replace SQLite's message.
        where = fmt::format("{}: {}", what, describe(db, code));
        rc = code;
    };

    if (syncToDisk) syncFull.run();
    if (int r = begin.run()) {
        fail("starting the transaction", r);
    } else {
        // Syncing the log syncs every earlier commit in it too; an empty transaction would
        // not write, so touch the header.
        if (nothingNew)
            if (int r2 = touchHeader.run()) fail("syncing to the disk", r2);
        if (clearFile)
            if (int r2 = eraseAll.run()) fail("clearing all keys", r2);
        saving.clear();
        for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
            auto found = values.find(*it);
            if (found != values.end()) {
                saving.push_back(&*found);
                continue;
            }
            sqlite3_bind_text(erase.get(), 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            if (int r2 = erase.run()) fail(fmt::format("deleting key \"{}\"", printable(*it)), r2);
        }
        // Rows go kUpsertBatch to a statement where they can: SQLite's cost per statement
        // is about that of a row.
        std::size_t next = 0;
        for (; rc == SQLITE_OK && saving.size() - next >= kUpsertBatch; next += kUpsertBatch) {
            for (int row = 0; row < kUpsertBatch; ++row)
                bindRow(upsertBatch.get(), row, saving[next + static_cast<std::size_t>(row)]->first,
                        saving[next + static_cast<std::size_t>(row)]->second);
            if (int r2 = upsertBatch.run()) fail(fmt::format("saving {} keys", kUpsertBatch), r2);
        }
        for (; rc == SQLITE_OK && next < saving.size(); ++next) {
            bindRow(upsert.get(), 0, saving[next]->first, saving[next]->second);
            if (int r2 = upsert.run()) fail(fmt::format("saving key \"{}\"", printable(saving[next]->first)), r2);
        }
        if (rc == SQLITE_OK)
            if (int r2 = commit.run()) fail(fmt::format("committing {} changes", dirty.size() + clearFile), r2);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) rollback.run();
    }
    if (syncToDisk) syncNormal.run();

    if (rc != SQLITE_OK) {
        reportFailure(where);
        return false;
    }
    dirty.clear();
    clearFile = false;
    unsynced = !syncToDisk;
    if (failing) {
        failing = false;
        log.write(fmt::format("Saved progress {} is being written again", file.string()));
    }
    return true;
}

PrefsStore::PrefsStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), impl_(std::make_unique<Impl>(log, file_)) {
    impl_->open();
}

PrefsStore::PrefsStore(Log& log) : impl_(std::make_unique<Impl>(log, std::filesystem::path())) {}

PrefsStore::~PrefsStore() {
    if (!impl_->onDisk()) return;
    sqlite3_busy_timeout(impl_->db, kPatientBusyMs);
    const std::size_t changes = impl_->dirty.size() + impl_->clearFile;
    // Said even if a failure was already logged: this is the last chance and it is gone.
    if (!impl_->commitPending(false))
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

void PrefsStore::commitFrame() { impl_->commitPending(false); }

void PrefsStore::flush() {
    if (!impl_->onDisk()) return;
    sqlite3_busy_timeout(impl_->db, kPatientBusyMs);
    impl_->commitPending(true);
    sqlite3_busy_timeout(impl_->db, 0);
}

std::vector<std::pair<std::string, PrefsValue>> PrefsStore::entries() const {
    return {impl_->values.begin(), impl_->values.end()};
}

} // namespace wr
