#pragma once

#include "engine/base/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wr {

using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;
using PrefsKeys = std::set<std::string, std::less<>>;

// The SQLite file behind a PrefsStore. Belongs to the game thread.
class PrefsDatabase {
public:
    // Opens or creates the store at `file` and loads it into `values`. Only a file SQLite finds
    // to be no database, damaged or another program's is moved aside first (and a -wal left
    // without its main file); anything else that fails leaves every file as it is. Null, with
    // `values` empty and the reason logged when `reportFailure`, when the file cannot be used
    // now: the caller keeps progress in memory and may try again later.
    static std::unique_ptr<PrefsDatabase> open(std::filesystem::path file, Log& log, PrefsValues& values,
                                               bool reportFailure = true);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Each commit brings the `changed` keys in the file to their state in `values` (deleting
    // those it lacks), after emptying the file if `clearAll`, in one transaction. A failure is
    // logged once until a commit succeeds again; the caller keeps its changes to retry them.

    // Never waits for another process holding the file: the next frame retries instead.
    bool commitFrame(const PrefsValues& values, const PrefsKeys& changed, bool clearAll);
    // Waits a little if the file is held, and syncs this and every earlier commit to the disk.
    bool flush(const PrefsValues& values, const PrefsKeys& changed, bool clearAll);
    // The last commit: waits a little if the file is held, and leaves the connection patient.
    bool commitBeforeClose(const PrefsValues& values, const PrefsKeys& changed, bool clearAll);

private:
    // NotAStore: move the file aside. The rest leave it untouched for a later try.
    enum class Outcome { Ready, NotAStore, NotAStoreFile, InUse, ReadOnly, Unavailable, CannotCreate };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    class Statement {
    public:
        Statement() = default;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        int prepare(sqlite3* db, const char* sql);
        void reset();
        sqlite3_stmt* get() const { return stmt_; }
        // Steps a statement that returns no rows and makes it ready for the next use.
        int run();

    private:
        sqlite3_stmt* stmt_ = nullptr;
    };

    // Opening, flushing and quitting may wait a little for another process holding the file;
    // a frame commit never waits, it retries next frame instead.
    static constexpr int kPatientBusyMs = 500;

    PrefsDatabase(std::filesystem::path file, Log& log);

    bool openFile(PrefsValues& values, bool reportFailure);
    Attempt tryOpen(PrefsValues& values);
    Attempt checkAndLoad(PrefsValues& values);
    Attempt check();
    Attempt setUp();
    Attempt load(PrefsValues& values);
    Attempt failed(int rc, std::string_view doing) const;
    static Outcome outcomeOf(int rc);
    static std::string describe(sqlite3* db, int rc);
    void close();

    // The statements of the commit live with it, in PrefsDatabaseCommit.cpp.
    Attempt prepareStatements();
    void finalizeStatements();
    bool commit(const PrefsValues& values, const PrefsKeys& changed, bool clearAll, bool syncToDisk);
    void reportFailure(const std::string& what);

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, upsert_, upsertBatch_, erase_, eraseAll_, syncFull_, syncNormal_,
        touchHeader_;
    std::vector<const std::pair<const std::string, PrefsValue>*> saving_; // reused by each commit
    bool unsynced_ = false; // commits made since the last sync to the disk
    bool failing_ = false;  // a failed commit was logged; stay quiet until one succeeds
};

} // namespace wr
