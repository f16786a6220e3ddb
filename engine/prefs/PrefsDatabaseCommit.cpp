/*
 * Turns the store's in-memory values into rows of the prefs table, one transaction per commit. The
 * three public commit calls differ in how long they wait for a busy file and whether they sync to
 * the disk, and all end in commit(). That takes the changed keys, deletes those no longer in the
 * map and upserts the rest through statements prepared beforehand by prepareStatements(). Two
 * flags outlive a call: one remembers commits not yet synced, the other that a failure has already
 * been logged. A false result means the caller must keep its changes and try again.
 */
#include "engine/prefs/PrefsDatabase.h"

#include "engine/prefs/PrefsSchema.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace wr {

using namespace prefs_schema;

namespace {

// A full batch binds 16 * 4 = 64 parameters.
constexpr int kUpsertBatch = 16;

// Needs rows >= 1. The conflict clause makes one statement serve new and existing keys alike, so
// the caller need not know which keys the file holds.
std::string upsertSql(int rows) {
    std::string sql = "INSERT INTO prefs(key, kind, int_value, text_value) VALUES ";
    for (int row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
                 "text_value = excluded.text_value";
}

// Binds one row of an upsert; the key and text stay owned by the store's map.
void bindRow(sqlite3_stmt* stmt, int row, const std::string& key, const PrefsValue& value) {
    // SQLite numbers parameters from 1, so row 2 has at = 8 and fills parameters 9 to 12.
    const int at = row * 4;
    sqlite3_bind_text(stmt, at + 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, at + 2, kKindInt);
        sqlite3_bind_int(stmt, at + 3, *i);
        // Bindings survive a reset, so the unused column is set to null explicitly; otherwise a
        // text from the statement's previous use would be written beside this integer.
        sqlite3_bind_null(stmt, at + 4);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(stmt, at + 2, kKindText);
        sqlite3_bind_null(stmt, at + 3);
        sqlite3_bind_text(stmt, at + 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// Keys come from scripts and content; keep log lines on one line and of sane length.
std::string printable(std::string_view key) {
    std::string out;
    // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative, and so as control
    // characters, where char is signed.
    for (char c : key.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (key.size() > 60) out += "...";
    return out;
}

} // namespace

PrefsDatabase::Statement::~Statement() { sqlite3_finalize(stmt_); }

int PrefsDatabase::Statement::prepare(sqlite3* db, const char* sql) {
    // Finalizing null does nothing, so this works for a first prepare as well as a repeated one.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void PrefsDatabase::Statement::reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

int PrefsDatabase::Statement::run() {
    int rc = sqlite3_step(stmt_);
    // Reset even after a failure: SQLite refuses new bindings on a statement that has been stepped
    // and not reset.
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

PrefsDatabase::Attempt PrefsDatabase::prepareStatements() {
    const std::string touchHeaderSql = fmt::format("PRAGMA user_version = {}", kSchemaVersion);
    // Named locals, because the table below keeps bare pointers into them until the loop has
    // prepared everything.
    const std::string upsertOne = upsertSql(1), upsertMany = upsertSql(kUpsertBatch);
    struct Prepared {
        Statement& statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
        {upsert_, upsertOne.c_str()},
        {upsertBatch_, upsertMany.c_str()},
        {erase_, "DELETE FROM prefs WHERE key = ?1"},
        {eraseAll_, "DELETE FROM prefs"},
        {syncFull_, "PRAGMA synchronous = FULL"},
        {syncNormal_, "PRAGMA synchronous = NORMAL"},
        // A write that changes nothing, so that flush() has a commit to sync.
        {touchHeader_, touchHeaderSql.c_str()},
    };
    for (const Prepared& p : statements)
        if (int rc = p.statement.prepare(db_, p.sql); rc != SQLITE_OK) return failed(rc, "preparing the statements");
    return {Outcome::Ready, {}};
}

void PrefsDatabase::finalizeStatements() {
    for (Statement* s : {&begin_, &commit_, &rollback_, &upsert_, &upsertBatch_, &erase_, &eraseAll_, &syncFull_,
                         &syncNormal_, &touchHeader_})
        s->reset();
}

bool PrefsDatabase::commitFrame(const PrefsValues& values, const PrefsKeys& changed, bool clearAll) {
    return commit(values, changed, clearAll, false);
}

bool PrefsDatabase::flush(const PrefsValues& values, const PrefsKeys& changed, bool clearAll) {
    sqlite3_busy_timeout(db_, kPatientBusyMs);
    const bool saved = commit(values, changed, clearAll, true);
    // Back to no waiting, so that a later commitFrame() gives up at once on a locked file instead
    // of stalling the frame.
    sqlite3_busy_timeout(db_, 0);
    return saved;
}

bool PrefsDatabase::commitBeforeClose(const PrefsValues& values, const PrefsKeys& changed, bool clearAll) {
    sqlite3_busy_timeout(db_, kPatientBusyMs);
    return commit(values, changed, clearAll, false);
}

void PrefsDatabase::reportFailure(const std::string& what) {
    // One message per run of failures; a commit that succeeds clears the flag and logs the
    // recovery.
    if (failing_) return;
    failing_ = true;
    log_.write(fmt::format("Saved progress could not be written to {} while {}; the changes are kept in memory and "
                           "retried",
                           file_.string(), what));
}

bool PrefsDatabase::commit(const PrefsValues& values, const PrefsKeys& changed, bool clearAll, bool syncToDisk) {
    const bool nothingNew = changed.empty() && !clearAll;
    // A flush with no changes still goes on when earlier frame commits have not been synced.
    if (nothingNew && !(syncToDisk && unsynced_)) return true;

    std::string where;
    int rc = SQLITE_OK;
    auto fail = [&](std::string_view what, int code) {
        // Captured now: the rollback below would replace SQLite's message.
        where = fmt::format("{}: {}", what, describe(db_, code));
        rc = code;
    };

    // Has to precede BEGIN, since SQLite does not change the synchronous level inside a
    // transaction.
    if (syncToDisk) syncFull_.run();
    // BEGIN IMMEDIATE takes the write lock here, so another writer shows up before any row is
    // touched.
    if (int r = begin_.run()) {
        fail("starting the transaction", r);
    } else {
        // Syncing the log syncs every earlier commit in it too; an empty transaction would
        // not write, so touch the header.
        if (nothingNew)
            if (int r2 = touchHeader_.run()) fail("syncing to the disk", r2);
        // Runs before the upserts, or it would delete the rows just written.
        if (clearAll)
            if (int r2 = eraseAll_.run()) fail("clearing all keys", r2);
        // Holds pointers to the map's own entries, good while the map is unchanged during this
        // call.
        saving_.clear();
        for (auto it = changed.begin(); rc == SQLITE_OK && it != changed.end(); ++it) {
            auto found = values.find(*it);
            // A changed key missing from the map was deleted in memory. Deleting a row the file
            // never had is no error.
            if (found != values.end()) {
                saving_.push_back(&*found);
                continue;
            }
            sqlite3_bind_text(erase_.get(), 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            if (int r2 = erase_.run()) fail(fmt::format("deleting key \"{}\"", printable(*it)), r2);
        }
        // Rows go kUpsertBatch to a statement where they can: SQLite's cost per statement
        // is about that of a row.
        std::size_t next = 0;
        // With 37 keys to save, two batches take 32 and the loop after this one writes the last 5
        // singly.
        for (; rc == SQLITE_OK && saving_.size() - next >= kUpsertBatch; next += kUpsertBatch) {
            for (int row = 0; row < kUpsertBatch; ++row)
                bindRow(upsertBatch_.get(), row, saving_[next + static_cast<std::size_t>(row)]->first,
                        saving_[next + static_cast<std::size_t>(row)]->second);
            if (int r2 = upsertBatch_.run()) fail(fmt::format("saving {} keys", kUpsertBatch), r2);
        }
        for (; rc == SQLITE_OK && next < saving_.size(); ++next) {
            bindRow(upsert_.get(), 0, saving_[next]->first, saving_[next]->second);
            if (int r2 = upsert_.run()) fail(fmt::format("saving key \"{}\"", printable(saving_[next]->first)), r2);
        }
        if (rc == SQLITE_OK)
            if (int r2 = commit_.run()) fail(fmt::format("committing {} changes", changed.size() + clearAll), r2);
        // Some errors make SQLite roll back by itself; autocommit is then on again and a second
        // ROLLBACK would fail. A COMMIT that found the file busy leaves the transaction open, and
        // it is ended here.
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) rollback_.run();
    }
    if (syncToDisk) syncNormal_.run();

    if (rc != SQLITE_OK) {
        reportFailure(where);
        return false;
    }
    // A synced commit covers the earlier ones too, so the flag can simply be overwritten.
    unsynced_ = !syncToDisk;
    if (failing_) {
        failing_ = false;
        log_.write(fmt::format("Saved progress {} is being written again", file_.string()));
    }
    return true;
}

} // namespace wr
