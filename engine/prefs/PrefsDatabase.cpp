#include "engine/prefs/PrefsDatabase.h"

#include "engine/prefs/PrefsRecovery.h"
#include "engine/prefs/PrefsSchema.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>
#include <iterator>
#include <system_error>

namespace wr {

using namespace prefs_schema;

namespace {

namespace fs = std::filesystem;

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

} // namespace

std::string PrefsDatabase::describe(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{} (SQLite code {})", message, rc);
}

PrefsDatabase::PrefsDatabase(fs::path file, Log& log) : log_(log), file_(std::move(file)) {}

PrefsDatabase::~PrefsDatabase() { close(); }

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(fs::path file, Log& log, PrefsValues& values, bool reportFailure) {
    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(std::move(file), log));
    if (!database->openFile(values, reportFailure)) return nullptr;
    return database;
}

bool PrefsDatabase::openFile(PrefsValues& values, bool reportFailure) {
    const std::string where = file_.string();
    constexpr std::string_view kInMemory = "progress stays in memory until it can be saved";
    std::error_code ec;
    if (file_.has_parent_path() && !fs::is_directory(file_.parent_path(), ec)) {
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            if (reportFailure)
                log_.write(fmt::format("Saved progress cannot be kept at {}: cannot create the folder {} ({}); {}",
                                       where, file_.parent_path().string(), ec.message(), kInMemory));
            return false;
        }
    }

    // Opening would delete such a log, and the progress committed in it; it must be out of
    // the way before anything opens the path.
    if (hasOrphanedLog(file_) && !moveAsideOrphanedLog(file_, log_)) return false;

    Attempt attempt = tryOpen(values);
    if (attempt.outcome == Outcome::NotAStore) {
        if (!moveAsideBadStore(file_, attempt.reason, log_)) return false;
        attempt = tryOpen(values);
        if (attempt.outcome == Outcome::NotAStore) attempt.outcome = Outcome::CannotCreate;
    }

    if (attempt.outcome == Outcome::Ready) {
        sqlite3_busy_timeout(db_, 0);
        return true;
    }
    close();
    values.clear();
    if (!reportFailure) return false;
    switch (attempt.outcome) {
    case Outcome::Ready:
    case Outcome::NotAStore:
        break;
    case Outcome::InUse:
        log_.write(fmt::format("Saved progress {} is in use by another program ({}); leaving it untouched, {}", where,
                               attempt.reason, kInMemory));
        break;
    case Outcome::ReadOnly:
        log_.write(fmt::format("Saved progress {} cannot be written ({}); leaving it untouched, {}", where,
                               attempt.reason, kInMemory));
        break;
    case Outcome::NotAStoreFile:
        log_.write(fmt::format("Saved progress {} is no store file ({}); leaving it untouched, {}", where,
                               attempt.reason, kInMemory));
        break;
    case Outcome::Unavailable:
        log_.write(fmt::format("Saved progress {} cannot be opened ({}); leaving it untouched, {}", where,
                               attempt.reason, kInMemory));
        break;
    case Outcome::CannotCreate:
        log_.write(fmt::format("Saved progress cannot be created at {} ({}); {}", where, attempt.reason, kInMemory));
        break;
    }
    return false;
}

PrefsDatabase::Attempt PrefsDatabase::tryOpen(PrefsValues& values) {
    close();
    values.clear();
    const bool existed = prefsPathTaken(file_);
    // SQLite, handed a file that is no database, would still take over any -wal and -shm
    // beside it; those belong to the bad file and must reach the player untouched.
    if (existed) {
        std::string reason;
        switch (judgeOnSight(file_, reason)) {
        case SightVerdict::MayBeAStore:
            break;
        case SightVerdict::NotAStoreFile:
            return {Outcome::NotAStoreFile, std::move(reason)};
        case SightVerdict::NotADatabase:
            return {Outcome::NotAStore, std::move(reason)};
        }
    }

    // The store belongs to the game thread; SQLite's own locking would only cost time.
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file_.string().c_str(), &db_, kFlags, nullptr);
    if (rc != SQLITE_OK) {
        Attempt result = failed(rc, "opening");
        close();
        if (!existed && result.outcome == Outcome::NotAStore) result.outcome = Outcome::CannotCreate;
        return result;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kPatientBusyMs);
    // Until the file proves to be ours, closing must not fold its log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly opens a write-protected file read-only; every commit would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return {Outcome::ReadOnly, "the file is write-protected"};
    }

    Attempt result = checkAndLoad(values);
    if (result.outcome == Outcome::NotAStore && !existed) result.outcome = Outcome::CannotCreate;
    if (result.outcome != Outcome::Ready) {
        close();
        values.clear();
        return result;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

PrefsDatabase::Attempt PrefsDatabase::failed(int rc, std::string_view doing) const {
    return Attempt{outcomeOf(rc), fmt::format("{}: {}", doing, describe(db_, rc))};
}

// Only SQLite's own verdict on the bytes condemns a file. A full disk, a -shm that cannot
// be made, a permission or an I/O error says nothing about the progress in it.
PrefsDatabase::Outcome PrefsDatabase::outcomeOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Outcome::NotAStore;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Outcome::InUse;
    case SQLITE_READONLY:
        return Outcome::ReadOnly;
    default:
        return Outcome::Unavailable;
    }
}

PrefsDatabase::Attempt PrefsDatabase::checkAndLoad(PrefsValues& values) {
    Attempt result = check();
    if (result.outcome == Outcome::Ready) result = setUp();
    if (result.outcome == Outcome::Ready) result = load(values);
    return result;
}

PrefsDatabase::Attempt PrefsDatabase::check() {
    int applicationId = 0, version = 0, objects = 0;
    if (int rc =
            query(db_, "PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the header");
    if (int rc = query(db_, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the header");
    if (int rc = query(db_, "SELECT count(*) FROM sqlite_schema",
                       [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); }))
        return failed(rc, "reading the schema");

    if (applicationId == 0 && version == 0 && objects == 0) {
        // A brand-new (or zero-length) file. The schema goes in while the file is still in
        // rollback-journal mode: a kill during this leaves either nothing or the whole
        // schema, never a half-made file that the next start would take for a stranger.
        const std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; "
                                               "PRAGMA user_version = {}; COMMIT",
                                               kCreateSchema, kApplicationId, kSchemaVersion);
        if (int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Attempt a = failed(rc, "creating the store");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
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
        int rc = query(db_, "SELECT name, type, pk FROM pragma_table_info('prefs')", [&](sqlite3_stmt* s) {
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
    if (int rc = query(db_, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { verdict = columnText(s, 0); }))
        return failed(rc, "checking the file");
    if (verdict != "ok") return {Outcome::NotAStore, fmt::format("damaged: {}", verdict)};
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::setUp() {
    std::string mode;
    if (int rc = query(db_, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); }))
        return failed(rc, "switching to write-ahead logging");
    if (mode != "wal")
        log_.write(fmt::format("Saved progress {} cannot use write-ahead logging (journal mode is {}); saving may be "
                               "slower",
                               file_.string(), mode));
    // In WAL mode NORMAL still survives a killed process: only a power cut can undo the
    // last commits, and flush() covers what must survive even that.
    if (int rc = query(db_, "PRAGMA synchronous = NORMAL")) return failed(rc, "setting up");
    // A -shm that cannot be made leaves SQLite reading through memory of its own, and every
    // write failing; find that out now, while the file can still be left for a later try.
    if (int rc = query(db_, "BEGIN IMMEDIATE")) return failed(rc, "getting ready to write");
    if (int rc = query(db_, "ROLLBACK")) return failed(rc, "getting ready to write");
    return prepareStatements();
}

PrefsDatabase::Attempt PrefsDatabase::load(PrefsValues& values) {
    int ignored = 0;
    int rc = query(db_, "SELECT key, kind, int_value, text_value FROM prefs", [&](sqlite3_stmt* s) {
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
        log_.write(fmt::format("Saved progress {}: ignored {} entries that are neither a whole number nor a text",
                               file_.string(), ignored));
    return {Outcome::Ready, {}};
}

void PrefsDatabase::close() {
    finalizeStatements();
    if (db_) {
        if (int rc = sqlite3_close(db_); rc != SQLITE_OK)
            log_.write(fmt::format("Saved progress {} did not close cleanly: {}", file_.string(), describe(db_, rc)));
        db_ = nullptr;
    }
}

} // namespace wr
