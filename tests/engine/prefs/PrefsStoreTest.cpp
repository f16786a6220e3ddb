/*
 * Exercises a key-value store of ints and texts, in memory or in an SQLite file, from plain reads
 * and writes to damaged files and failing disks. Most file tests write through a store, end the
 * frame with commitFrame, flush or destruction, and compare the outcome with a second connection,
 * raw bytes or a reopened store. The base fixture supplies a fresh folder, a log and its captured
 * lines; derived fixtures repeat a test over lists of backings, bad files and obstacles. Stores
 * are often destroyed before the next step, because closing performs the last save and can merge
 * SQLite's log. The number of log lines is checked along with the data.
 */
#include "engine/prefs/PrefsStore.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A file that cannot be opened gives an empty string, so tests that compare bytes first assert
// that the original is not empty.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes missing parent folders and replaces old content. The temporary stream closes at the end of
// its statement, so the bytes are in the file on return.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A second connection to the file, behind the store's back: what a restarted game, or
// another program, would find there.
class RawDb {
public:
    // sqlite3_open creates a missing database, which lets the bad-file builders make foreign
    // databases with this class too.
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
        // Waits up to two seconds for a lock held by the store instead of failing at once.
        sqlite3_busy_timeout(db_, 2000);
    }
    // Closing the last connection to a database in WAL mode normally merges the log into the main
    // file, so the moment a RawDb dies can matter to a test.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs several statements separated by semicolons. SQLite allocates the error text, so it is
    // released with sqlite3_free, which accepts null when there was no error.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
    }
    // Returns each column as text, whatever its type. An SQL NULL becomes the word "NULL", and a
    // statement that does not compile fails the test and yields no rows.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = out.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Fetched before the byte count is asked for, because the conversion to text can
                // change the length. The explicit length keeps zero bytes inside a value.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, c)) : "NULL");
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }
    // key -> "int 5" / "text abc", as the file holds them now.
    std::map<std::string, std::string> prefs() {
        // Kind 0 takes int_value and any other kind text_value, so the row ('a', 0, 5, NULL)
        // becomes "int 5" under "a".
        std::map<std::string, std::string> out;
        for (auto& row : rows("SELECT key, kind, int_value, text_value FROM prefs"))
            out[row[0]] = row[1] == "0" ? "int " + row[2] : "text " + row[3];
        return out;
    }
    // Leaves the -wal as it is when this connection closes last, as if its program had died.
    void noCheckpointOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    // The number moves when another connection commits, not for this connection's own writes, so
    // only values read through the same RawDb can be compared.
    std::string dataVersion() { return rows("PRAGMA data_version").at(0).at(0); }

private:
    sqlite3* db_ = nullptr;
};

// Gives the same form as RawDb::prefs, so one expected map serves both the store's view and the
// file's.
std::string describe(const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    return "text " + std::get<std::string>(value);
}

// Picks the setter from the kind the value holds, so a table of mixed cases can be written in one
// loop.
void put(PrefsStore& store, const std::string& key, const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value))
        store.setInt(key, *i);
    else
        store.setString(key, std::get<std::string>(value));
}

class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return root_ / "progress.db"; }
    // The store reports through log_, a member of the fixture, so its messages end up in lines_.
    std::unique_ptr<PrefsStore> open(const fs::path& path) { return std::make_unique<PrefsStore>(path, log_); }
    std::unique_ptr<PrefsStore> open() { return open(file()); }

    std::map<std::string, std::string> contents(const PrefsStore& store) {
        std::map<std::string, std::string> out;
        for (auto& [key, value] : store.entries()) out[key] = describe(value);
        return out;
    }
    // Files in the test folder whose name starts with the store's name plus ".corrupt-".
    std::vector<fs::path> movedAside() const {
        // The -wal and -shm companions are left out, so the size is the number of main files
        // moved. Directory order is unspecified; a test that expects several has to sort them.
        std::vector<fs::path> out;
        for (auto& entry : fs::directory_iterator(root_))
            if (entry.path().filename().string().starts_with("progress.db.corrupt-") &&
                !entry.path().filename().string().ends_with("-wal") &&
                !entry.path().filename().string().ends_with("-shm"))
                out.push_back(entry.path());
        return out;
    }

    // The order of declaration matters: root_ is taken from folder_, and lines_ refers into
    // logCapture_, which listens to log_.
    test::TempFolder folder_{"prefs"};
    fs::path root_ = folder_.path();
    Log log_;
    test::LogCapture logCapture_{log_};
    std::vector<std::string>& lines_ = logCapture_.lines;
};

// The rules of keys and kinds hold whether or not a file backs the store.
class PrefsStoreBothTest : public PrefsStoreTest, public ::testing::WithParamInterface<bool> {
protected:
    // True opens the file in the test folder and false builds a store with no path; the tests of
    // this fixture do not depend on which one they get.
    std::unique_ptr<PrefsStore> make() { return GetParam() ? open() : std::make_unique<PrefsStore>(log_); }
};

INSTANTIATE_TEST_SUITE_P(Backing, PrefsStoreBothTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST_P(PrefsStoreBothTest, EachKindReadsBackAsWritten) {
    auto store = make();
    store->setInt("coins", 42);
    store->setString("name", "Rosa");

    EXPECT_EQ(store->getInt("coins", -1), 42);
    EXPECT_EQ(store->getString("name", "none"), "Rosa");
    EXPECT_EQ(store->get("coins"), PrefsValue(42));
    EXPECT_EQ(store->get("name"), PrefsValue("Rosa"s));
    EXPECT_TRUE(store->hasKey("coins"));
    EXPECT_TRUE(store->hasKey("name"));

    store->setInt("coins", 43);
    store->setString("name", "Rosa II");
    EXPECT_EQ(store->getInt("coins"), 43);
    EXPECT_EQ(store->getString("name"), "Rosa II");
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_P(PrefsStoreBothTest, MissingKeyGivesTheReadersDefault) {
    auto store = make();
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getInt("absent", 7), 7);
    EXPECT_EQ(store->getString("absent"), "");
    EXPECT_EQ(store->getString("absent", "fallback"), "fallback");
    EXPECT_EQ(store->get("absent"), std::nullopt);
    EXPECT_FALSE(store->hasKey("absent"));
}

TEST_P(PrefsStoreBothTest, ReadingTheOtherKindGivesTheReadersDefaultAndWritingItReplaces) {
    auto store = make();
    store->setInt("level", 5);
    // A reader of the wrong kind gets its default, yet the key counts as present, so hasKey alone
    // does not tell which getter will succeed.
    EXPECT_EQ(store->getString("level", "fallback"), "fallback");
    EXPECT_TRUE(store->hasKey("level"));

    store->setString("level", "five");
    EXPECT_EQ(store->getInt("level", 9), 9);
    EXPECT_EQ(store->getString("level"), "five");
    EXPECT_EQ(store->get("level"), PrefsValue("five"s));

    store->setInt("level", 6);
    EXPECT_EQ(store->getString("level", "fallback"), "fallback");
    EXPECT_EQ(store->get("level"), PrefsValue(6));
    // Ints and texts share one set of keys: after three writes of alternating kind there is still
    // one entry.
    EXPECT_THAT(store->entries(), SizeIs(1));
}

TEST_P(PrefsStoreBothTest, DeleteKeyAndDeleteAll) {
    auto store = make();
    store->setInt("a", 1);
    store->setString("b", "two");
    store->setInt("c", 3);

    store->deleteKey("b");
    // Deleting an absent key has to leave the other entries alone.
    store->deleteKey("never there");
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getString("b", "gone"), "gone");
    EXPECT_EQ(contents(*store), (std::map<std::string, std::string>{{"a", "int 1"}, {"c", "int 3"}}));

    store->deleteAll();
    EXPECT_THAT(store->entries(), IsEmpty());
    EXPECT_FALSE(store->hasKey("a"));

    // A key wiped by deleteAll can be written again at once.
    store->setInt("a", 10);
    EXPECT_EQ(store->getInt("a"), 10);
}

TEST_P(PrefsStoreBothTest, EntriesComeInByteOrderOfKeys) {
    auto store = make();
    // Unsigned byte order puts the empty key first, "B" (0x42) before "a" (0x61), a prefix before
    // its longer form, and the accented word last, as it begins with 0xC3. Comparing signed chars
    // would put that word before the letters.
    for (const char* key : {"b", "\xc3\xa9t\xc3\xa9", "B", "aa", "a", "ab", ""}) store->setInt(key, 1);
    std::vector<std::string> keys;
    for (auto& [key, value] : store->entries()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("", "B", "a", "aa", "ab", "b", "\xc3\xa9t\xc3\xa9"));
}

TEST_P(PrefsStoreBothTest, CommitAndFlushAreHarmlessWithoutAFileOrWrites) {
    auto store = make();
    store->commitFrame();
    store->flush();
    store->setInt("a", 1);
    store->commitFrame();
    store->flush();
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(PrefsStoreTest, InMemoryStoreHasNoFileAndLeavesNoneBehind) {
    {
        // The inner scope ends the store before the folder is checked, so a file written by the
        // destructor would be noticed as well.
        PrefsStore store(log_);
        EXPECT_TRUE(store.file().empty());
        store.setInt("a", 1);
        store.commitFrame();
        store.flush();
    }
    EXPECT_TRUE(fs::is_empty(root_));
}

// Keys and texts come from scripts and the player; the file must hold them byte for byte.
TEST_F(PrefsStoreTest, AwkwardKeysAndValuesSurviveReopening) {
    struct Case {
        std::string key;
        PrefsValue value;
    };
    // The s suffix keeps zero bytes that a plain literal would cut off. "with\0nul" and
    // "with\0other" agree up to that byte, so a store that stopped there would merge them and come
    // out one entry short. The quoted SQL must come back as ordinary text.
    const std::vector<Case> cases = {
        {"", 1},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"minus one", -1},
        {"zero", 0},
        {"empty text", ""s},
        {"'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"s},
        {"with\0nul"s, "nul\0inside\0"s},
        {"with\0other"s, "a different key from the one above"s},
        {"?1 :key @x $y", "placeholders are only text here"s},
        {"\xc3\xa9t\xc3\xa9 \xf0\x9f\x90\x8e", "unicode \xf0\x9f\x90\xb4"s},
        {"not utf-8 \xff\xfe", "\x80\x81 raw bytes"s},
        {"long", std::string(200000, 'x')},
        {std::string(5000, 'k'), "long key"s},
    };
    {
        auto store = open();
        for (auto& c : cases) put(*store, c.key, c.value);
        store->commitFrame();
    }
    auto store = open();
    EXPECT_THAT(store->entries(), SizeIs(cases.size()));
    // Shows at most 40 bytes of a key on failure, because one of them is 5000 bytes long.
    for (auto& c : cases) EXPECT_EQ(store->get(c.key), c.value) << "key " << c.key.substr(0, 40);
    EXPECT_THAT(lines_, IsEmpty());
}

// However the session ends, what was written is there next time; commitFrame and flush
// must put it in the file while the store is still open.
TEST_F(PrefsStoreTest, WritesSurviveReopeningHoweverTheSessionEnds) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> end;
        // Whether a second connection should already see the rows while the store is open; with
        // the destructor alone they arrive on closing.
        bool inFileBeforeClosing;
    };
    const Case cases[] = {
        {"commitFrame", [](PrefsStore& s) { s.commitFrame(); }, true},
        {"flush", [](PrefsStore& s) { s.flush(); }, true},
        {"destructor only", [](PrefsStore&) {}, false},
    };
    const std::map<std::string, std::string> expected = {
        {"kept", "int 2"}, {"name", "text Rosa"}, {"switched", "text now a text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way of ending starts with no folder at all, so the store has to create it again.
        fs::remove_all(root_);
        {
            // The writes cover an overwrite, a change of kind and a key that is created and
            // deleted within one frame. Of these, three rows should remain.
            auto store = open();
            store->setInt("kept", 1);
            store->setInt("kept", 2);
            store->setString("name", "Rosa");
            store->setInt("switched", 3);
            store->setString("switched", "now a text");
            store->setInt("dropped", 4);
            store->deleteKey("dropped");
            c.end(*store);
            // Declared after the store, so it closes first and the store remains the last
            // connection, the one that merges the log.
            RawDb raw(file());
            const std::map<std::string, std::string> nothing;
            EXPECT_EQ(raw.prefs(), c.inFileBeforeClosing ? expected : nothing);
        }
        EXPECT_EQ(contents(*open()), expected);
        EXPECT_THAT(lines_, IsEmpty());
    }
}

TEST_F(PrefsStoreTest, OnlyFinishedFramesAreInTheFile) {
    auto store = open();
    // Stays open for the whole test. Each query finalizes its statement, so no old read is left
    // pending and the next one sees the newest commit.
    RawDb raw(file());
    store->setInt("first", 1);
    EXPECT_THAT(raw.prefs(), IsEmpty());

    store->commitFrame();
    EXPECT_EQ(raw.prefs(), (std::map<std::string, std::string>{{"first", "int 1"}}));

    store->setInt("first", 10);
    store->setString("second", "two");
    EXPECT_EQ(raw.prefs(), (std::map<std::string, std::string>{{"first", "int 1"}}));

    store->commitFrame();
    EXPECT_EQ(raw.prefs(), (std::map<std::string, std::string>{{"first", "int 10"}, {"second", "text two"}}));

    store->deleteKey("first");
    // The deletion is pending too: the file still has both rows until the frame is committed.
    EXPECT_THAT(raw.prefs(), SizeIs(2));
    store->commitFrame();
    EXPECT_EQ(raw.prefs(), (std::map<std::string, std::string>{{"second", "text two"}}));
}

// Busy frames reach the file in batches of rows; every size must come out whole.
TEST_F(PrefsStoreTest, FramesOfManyWritesReachTheFileWhole) {
    // The sizes lie just below, at and above 16 and 32. The frame also carries one changed key and
    // one deletion, so a count of 16 means 17 rows to write and one to remove.
    for (int count : {1, 15, 16, 17, 32, 33, 100}) {
        SCOPED_TRACE(std::to_string(count) + " writes");
        fs::remove_all(root_);
        std::map<std::string, std::string> expected;
        {
            auto store = open();
            store->setInt("to delete", 1);
            store->setString("to change", "old");
            store->commitFrame();
            for (int i = 0; i < count; ++i) {
                const std::string key = "key " + std::to_string(1000 + i);
                if (i % 3 == 0) {
                    store->setString(key, "text " + std::to_string(i));
                    // The first "text" is the label that RawDb::prefs adds and the second belongs
                    // to the value: for i = 3 the stored value is "text 3" and the expected entry
                    // "text text 3".
                    expected[key] = "text text " + std::to_string(i);
                } else {
                    store->setInt(key, -i);
                    expected[key] = "int " + std::to_string(-i);
                }
            }
            store->deleteKey("to delete");
            // Turns a committed text into an int, so the old row must be replaced together with
            // its kind.
            store->setInt("to change", 2);
            expected["to change"] = "int 2";
            store->commitFrame();
            EXPECT_EQ(RawDb(file()).prefs(), expected);
        }
        EXPECT_EQ(contents(*open()), expected);
    }
}

TEST_F(PrefsStoreTest, DeleteAllReachesTheFileAndLaterWritesOfTheFrameStay) {
    {
        auto store = open();
        store->setInt("old", 1);
        store->setString("older", "x");
        store->commitFrame();

        store->deleteAll();
        // Written after deleteAll in the same frame. If the file got the two in the other order,
        // this key would be lost.
        store->setInt("new", 2);
        store->commitFrame();
        EXPECT_EQ(RawDb(file()).prefs(), (std::map<std::string, std::string>{{"new", "int 2"}}));

        // This time nothing follows deleteAll, so clearing alone has to count as a change worth
        // committing.
        store->deleteAll();
        store->commitFrame();
    }
    EXPECT_THAT(open()->entries(), IsEmpty());
}

// The engine commits every frame; a frame that changed nothing must not touch the file.
TEST_F(PrefsStoreTest, FramesWithoutChangesWriteNothing) {
    auto store = open();
    store->setInt("a", 1);
    store->setString("b", "x");
    store->commitFrame();
    RawDb raw(file());
    // Taken after the first commit, as the mark against which the idle frames are measured.
    const std::string before = raw.dataVersion();

    store->commitFrame();
    store->setInt("a", 1);      // same value again
    store->setString("b", "x"); // same text again
    store->deleteKey("not there");
    store->commitFrame();
    EXPECT_EQ(raw.dataVersion(), before);

    // The counterpart: a real change must move the number, or the equality above would prove
    // nothing.
    store->setInt("a", 2);
    store->commitFrame();
    EXPECT_NE(raw.dataVersion(), before);
}

// Counts the syncs SQLite asks of the disk, by standing in for the default VFS while it
// lives. Every file method but xSync passes straight through.
class SyncCountingVfs {
public:
    SyncCountingVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy of the default VFS, so path and clock functions stay those of the
        // original; the fields set below are what differs.
        vfs_ = *real_;
        vfs_.zName = "wildride-sync-counting";
        // SQLite allocates this many bytes for each open file: room for our File, followed by the
        // structure of the real VFS.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &open;
        vfs_.pAppData = this;
        // The second argument makes this the default, so a store opened from now on uses it
        // without naming it. The object has to outlive those stores, as their connections keep
        // pointing to it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCountingVfs() { sqlite3_vfs_unregister(&vfs_); }
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    // Counts over all files opened through this VFS; a test sets it to zero before the step it
    // measures.
    int syncs = 0;

private:
    struct File {
        // Must be the first member, because SQLite passes around a sqlite3_file pointer that is
        // cast back to File.
        sqlite3_file base;
        sqlite3_file* real;
        SyncCountingVfs* owner;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // The real file lives directly behind this File, in the extra bytes reserved through
        // szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->owner = self;
        // Receives real_ rather than vfs, since pAppData in the copy now holds our own object.
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Mirroring the
        // real file's null or non-null pointer makes it close exactly what was opened.
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    // Counts first and then does the real sync, so the result SQLite sees is that of the wrapped
    // file.
    static int sync(sqlite3_file* f, int flags) {
        ++reinterpret_cast<File*>(f)->owner->syncs;
        return real(f)->pMethods->xSync(real(f), flags);
    }
    // The entries are matched to the fields of sqlite3_io_methods by position, so their order is
    // fixed. Version 3 tells SQLite that the shared-memory and fetch methods are there; WAL relies
    // on the former.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
        &sync,
        [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); },
        [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); },
        [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
        [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int i, int n, int w, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), i, n, w, p);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

// Frame commits are cheap because they leave syncing to the OS; flush() is the one call
// that must reach the disk, including frames committed before it with nothing new since.
TEST_F(PrefsStoreTest, OnlyFlushSyncsTheDisk) {
    // Has to come before open(), which picks the default VFS, and as the earlier local it is
    // destroyed after the store.
    SyncCountingVfs counting;
    auto store = open();
    store->setInt("warm up", 1);
    store->commitFrame();
    // Drops the syncs of creating the file and of the first commit, leaving the count to the
    // frames below.
    counting.syncs = 0;

    for (int frame = 0; frame < 5; ++frame) {
        store->setInt("frame", frame);
        store->commitFrame();
    }
    EXPECT_EQ(counting.syncs, 0) << "frame commits";

    store->setInt("checkpoint", 1);
    store->flush();
    EXPECT_GT(counting.syncs, 0) << "flush of a pending write";

    store->setInt("frame", 99);
    // Leaves a frame that is in the file but not synced. The flush that follows has no pending
    // write, yet it still owes the disk this one.
    store->commitFrame();
    counting.syncs = 0;
    store->flush();
    EXPECT_GT(counting.syncs, 0) << "flush after a committed frame";

    counting.syncs = 0;
    // Nothing has changed since the last flush, so neither call has a reason to sync.
    store->flush();
    store->commitFrame();
    EXPECT_EQ(counting.syncs, 0) << "flush with everything already synced";
    // Closes this store before the file is opened again, so the comparison reads what was saved
    // and not what was in memory.
    store.reset();
    EXPECT_EQ(contents(*open()),
              (std::map<std::string, std::string>{{"checkpoint", "int 1"}, {"frame", "int 99"}, {"warm up", "int 1"}}));
}

TEST_F(PrefsStoreTest, CreatesMissingFoldersAndReopensWithoutComplaint) {
    const fs::path nested = root_ / "deep" / "er" / "progress.db";
    {
        auto store = open(nested);
        EXPECT_EQ(store->file(), nested);
        // No commit follows: the write reaches the file when the scope ends and the store closes.
        store->setInt("a", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(open(nested)->getInt("a"), 1);
    EXPECT_THAT(lines_, IsEmpty());
    EXPECT_THAT(movedAside(), IsEmpty());
}

// A zero-length file is what a crash right after creating the file leaves; it holds no
// progress, so it simply becomes the store.
TEST_F(PrefsStoreTest, EmptyFileBecomesTheStore) {
    writeBytes(file(), "");
    {
        auto store = open();
        store->setInt("a", 1);
    }
    EXPECT_EQ(open()->getInt("a"), 1);
    EXPECT_THAT(lines_, IsEmpty());
    EXPECT_THAT(movedAside(), IsEmpty());
}

// Anything at the path that is not our store is kept for the player under a new name, and
// the game starts with fresh progress.
struct BadFile {
    // Also becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    // Leaves the bad file at the given path, closed, before the test opens a store there.
    std::function<void(const fs::path&)> make;
};

// Builds a genuine store and closes it, so the rows are in the main file. Texts of 300 bytes make
// it span many pages: 2000 keys hold about 600,000 bytes of values.
void makeStore(const fs::path& path, Log& log, int keys) {
    PrefsStore store(path, log);
    for (int i = 0; i < keys; ++i) store.setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

const BadFile kBadFiles[] = {
    {"Garbage",
     [](const fs::path& p) {
         // A fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(6000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeBytes(p, bytes);
     }},
    {"TextFile", [](const fs::path& p) { writeBytes(p, "coins = 40\nname = Rosa\n"); }},
    {"ForeignDatabase",
     [](const fs::path& p) {
         RawDb(p).exec("CREATE TABLE scores(who TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)");
     }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& p) {
         RawDb(p).exec("CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('coins', 40)");
     }},
    {"OurShapeButAnotherProgram",
     [](const fs::path& p) {
         // These are the column names the store's own table uses, so a check of the columns alone
         // would take this file for a store.
         RawDb(p).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
                       "text_value TEXT); INSERT INTO prefs VALUES('coins', 0, 40, NULL)");
     }},
    {"StoreOfANewerLayout",
     [](const fs::path& p) {
         // A private log keeps messages from the preparation out of lines_, where the test expects
         // exactly one line.
         Log quiet;
         makeStore(p, quiet, 3);
         // Changes just the version number in the header; the table and its three rows stay
         // readable.
         RawDb(p).exec("PRAGMA user_version = 99");
     }},
    {"StoreCutShort",
     [](const fs::path& p) {
         Log quiet;
         makeStore(p, quiet, 2000);
         // The first half is kept with its header, so the beginning looks healthy and the loss
         // shows only further in.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"StoreWithGarbledPages",
     [](const fs::path& p) {
         Log quiet;
         makeStore(p, quiet, 200);
         std::string bytes = readBytes(p);
         std::mt19937 random(11);
         // The first 4096 bytes are spared, so the file still begins like a real store. The damage
         // must be found in the pages behind, which hold the rows.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
         writeBytes(p, bytes);
     }},
};

class PrefsBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsBadFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(file());
    // Read before any store sees the path, so that the moved copy can be compared with the file as
    // it was.
    const std::string original = readBytes(file());
    ASSERT_FALSE(original.empty());

    auto store = open();
    const auto moved = movedAside();
    ASSERT_THAT(moved, SizeIs(1));
    // Equal to the last byte: looking at a file to judge it must not alter it.
    EXPECT_EQ(readBytes(moved[0]), original);
    ASSERT_THAT(lines_, SizeIs(1));
    // The message names the old place and the new one, so the player can find the copy.
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr(moved[0].string())));

    EXPECT_THAT(store->entries(), IsEmpty());
    store->setInt("fresh", 1);
    store->commitFrame();
    store.reset();
    lines_.clear();
    // The replacement is itself a valid store: a second opening keeps its value, logs nothing and
    // moves nothing more.
    EXPECT_EQ(open()->getInt("fresh"), 1);
    EXPECT_THAT(lines_, IsEmpty());
    EXPECT_THAT(movedAside(), SizeIs(1));
}

// SQLite opens the file, its -wal and -shm itself; none may reach a program the game starts.
TEST_F(PrefsStoreTest, EveryFileOfTheStoreIsOpenedCloseOnExec) {
    auto store = open();
    store->setInt("a", 1);
    store->commitFrame();
    int ours = 0;
    // Lists this process's own open descriptors as links to their files. Links that can no longer
    // be read, or that lead outside the test folder, are skipped.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (ec || !target.string().starts_with(root_.string())) continue;
        ++ours;
        const int fd = std::stoi(entry.path().filename().string());
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << target;
    }
    // Without this minimum the loop could find no file of the store and pass with nothing checked.
    EXPECT_GE(ours, 2) << "the file and its -wal are open";
}

// Rows another tool put in our table that no write of ours could make: the rest of the
// progress still loads.
TEST_F(PrefsStoreTest, RowsThatAreNeitherKindAreSkipped) {
    // Creates the table and closes, so the raw insert below has an empty store to work on.
    open().reset();
    // One good row and three bad ones: kind 0 without a number, a number beyond int, and kind 1
    // without a text. 4294967296 is 2 to the 32nd, so cutting it to 32 bits would quietly give 0.
    RawDb(file()).exec("INSERT INTO prefs VALUES ('good', 0, 5, NULL), ('text in an int', 0, NULL, 'x'), "
                       "('too big', 0, 4294967296, NULL), ('int in a text', 1, 3, NULL)");
    auto store = open();
    EXPECT_EQ(contents(*store), (std::map<std::string, std::string>{{"good", "int 5"}}));
    ASSERT_THAT(lines_, SizeIs(1));
    // The three skipped rows share one message that gives their number.
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr("3 entries")));
    EXPECT_THAT(movedAside(), IsEmpty());
}

// What sits at the path is no file SQLite could call a store: it is never renamed, never
// opened (SQLite would make the file a dangling link points to), and the game plays on.
struct NotAStoreFile {
    const char* name;
    // Places something other than a regular file at the path; the folder case puts a file inside
    // it to show that its content survives.
    std::function<void(const fs::path&)> make;
};

const NotAStoreFile kNotStoreFiles[] = {
    {"Folder", [](const fs::path& p) { writeBytes(p / "inside.txt", "keep me"); }},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"DanglingLink", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere" / "x.db", p); }},
};

class PrefsNotAStoreFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<NotAStoreFile> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsNotAStoreFileTest, ::testing::ValuesIn(kNotStoreFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsNotAStoreFileTest, IsLeftAloneAndProgressStaysInMemory) {
    GetParam().make(file());
    // symlink_status looks at the link itself. Plain status would follow the dangling link and
    // report that nothing is there.
    const auto before = fs::symlink_status(file()).type();
    auto store = open();
    EXPECT_TRUE(store->savingBlocked());
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr("untouched")));

    store->setInt("a", 1);
    // A flush tries to save again, and even then the thing at the path has to stay.
    store->flush();
    EXPECT_EQ(store->getInt("a"), 1);
    store.reset();
    EXPECT_EQ(fs::symlink_status(file()).type(), before);
    EXPECT_THAT(movedAside(), IsEmpty());
    // The dangling link points into this folder, so its absence shows that neither the target nor
    // its parent was created.
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));
    if (fs::is_directory(file())) {
        EXPECT_EQ(readBytes(file() / "inside.txt"), "keep me");
    }
}

// A full disk, or a -wal or -shm that cannot be made, says nothing about the progress in a
// healthy store: every file stays as it is, the game plays on in memory, and once the
// trouble is gone the next flush saves the session's changes beside the old progress.
struct Obstacle {
    const char* name;
    // Puts the trouble in place after a healthy store has been closed; clear must undo it
    // completely, because saving is expected to work right afterwards.
    std::function<void(const fs::path&)> put;
    std::function<void(const fs::path&)> clear;
};

// Writes past this size fail with EFBIG, as they would with ENOSPC on a full disk.
void limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit moves, and it is capped at the hard one, so the limit can be raised
    // again later. Asking for RLIM_INFINITY therefore restores as much as the process is allowed.
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// The size limit holds for the whole process until clear lifts it, while the two folders occupy
// the names SQLite needs for its companion files.
const Obstacle kObstacles[] = {
    {"DiskFull", [](const fs::path&) { limitFileSize(0); }, [](const fs::path&) { limitFileSize(RLIM_INFINITY); }},
    {"FolderNamedShm", [](const fs::path& p) { fs::create_directory(p.string() + "-shm"); },
     [](const fs::path& p) { fs::remove(p.string() + "-shm"); }},
    {"FolderNamedWal", [](const fs::path& p) { fs::create_directory(p.string() + "-wal"); },
     [](const fs::path& p) { fs::remove(p.string() + "-wal"); }},
};

class PrefsObstacleTest : public PrefsStoreTest, public ::testing::WithParamInterface<Obstacle> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsObstacleTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsObstacleTest, HealthyStoreIsKeptAndSavedOnceItCanBe) {
    {
        // Closed before the obstacle arrives: the main file then holds all three values, and the
        // names of the -wal and -shm are free for the folders.
        auto store = open();
        store->setInt("level", 7);
        store->setString("name", "Rosa");
        store->setInt("coins", 40);
    }
    const std::string original = readBytes(file());
    GetParam().put(file());

    // Some obstacles stop the reading, some only the first write; either way once, on the log.
    auto store = open();
    std::vector<bool> shown;
    // Subscribed after opening. If the obstacle already blocked the loading, that change came
    // before anyone listened, which is why only the last value shown is checked later.
    Connection watching = store->savingBlockedChanged.connect([&](bool blocked) { shown.push_back(blocked); });
    store->setInt("coins", 41);
    store->setInt("fresh", 1);
    store->commitFrame();
    store->flush();
    EXPECT_TRUE(store->savingBlocked());
    // A commit and a flush have both failed by now, yet the trouble is reported once.
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], HasSubstr(file().string()));
    EXPECT_THAT(movedAside(), IsEmpty());
    // While saving is blocked, the healthy file keeps its exact bytes.
    EXPECT_EQ(readBytes(file()), original);

    GetParam().clear(file());
    // Nothing new was written since the failure, so this flush has to retry the pending changes.
    store->flush();
    EXPECT_FALSE(store->savingBlocked());
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(shown.back());
    // The session's values lie over the saved ones: coins goes from 40 to 41 and fresh is added,
    // while level comes from the old file even if it could not be read at first.
    EXPECT_EQ(contents(*store),
              (std::map<std::string, std::string>{
                  {"coins", "int 41"}, {"fresh", "int 1"}, {"level", "int 7"}, {"name", "text Rosa"}}));
    store.reset();
    EXPECT_EQ(contents(*open()),
              (std::map<std::string, std::string>{
                  {"coins", "int 41"}, {"fresh", "int 1"}, {"level", "int 7"}, {"name", "text Rosa"}}));
    EXPECT_THAT(movedAside(), IsEmpty());
}

// Opening a missing or empty main file deletes the -wal beside it, and the commits in it.
// That log is moved aside under the bad-store naming before SQLite sees the path.
class PrefsOrphanedLogTest : public PrefsStoreTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(MainFile, PrefsOrphanedLogTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Empty" : "Missing"; });

TEST_P(PrefsOrphanedLogTest, IsMovedAsideBeforeAnythingOpensThePath) {
    std::string walBytes;
    {
        auto store = open();
        store->setInt("level", 7);
        store->commitFrame();
        // Copied while the store is open, since closing merges the log into the main file and
        // removes it.
        walBytes = readBytes(root_ / "progress.db-wal");
    }
    ASSERT_FALSE(walBytes.empty());
    fs::remove(file());
    fs::remove(root_ / "progress.db-shm");
    // Puts the log back without its main file, the state in which the committed frame exists
    // nowhere else.
    writeBytes(root_ / "progress.db-wal", walBytes);
    // The parameter chooses between a main file of zero length and none at all.
    if (GetParam()) writeBytes(file(), "");

    auto store = open();
    EXPECT_FALSE(store->savingBlocked());
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr("log")));
    std::vector<fs::path> logs;
    // movedAside() leaves out names ending in -wal, so the log has to be looked for separately.
    for (auto& entry : fs::directory_iterator(root_)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.corrupt-") && name.ends_with("-wal")) logs.push_back(entry.path());
    }
    ASSERT_THAT(logs, SizeIs(1));
    EXPECT_EQ(readBytes(logs[0]), walBytes);
    EXPECT_THAT(lines_[0], HasSubstr(logs[0].string()));
    // An empty main file is moved along with its log, whereas a missing one leaves nothing to
    // move. An empty file with no log beside it is simply used.
    EXPECT_THAT(movedAside(), SizeIs(GetParam() ? 1 : 0));
    // The log is kept but not replayed: the new store starts without the level it holds.
    EXPECT_THAT(store->entries(), IsEmpty());
}

// A stale log beside the new file would be replayed into it; it goes with the bad file.
TEST_F(PrefsStoreTest, LogFilesBesideABadFileGoWithIt) {
    writeBytes(file(), "not a database at all, but long enough to look like something");
    writeBytes(root_ / "progress.db-wal", "stale log bytes");
    writeBytes(root_ / "progress.db-shm", "stale shared memory");
    auto store = open();
    const auto moved = movedAside();
    ASSERT_THAT(moved, SizeIs(1));
    // The companions keep their endings behind the new name, so they still belong to the moved
    // file.
    EXPECT_EQ(readBytes(fs::path(moved[0].string() + "-wal")), "stale log bytes");
    EXPECT_EQ(readBytes(fs::path(moved[0].string() + "-shm")), "stale shared memory");
    // Three files were moved, but they count as one event.
    ASSERT_THAT(lines_, SizeIs(1));

    store->setInt("fresh", 1);
    store.reset();
    // Only the new value is there, so nothing of the stale log found its way into the new file.
    EXPECT_EQ(contents(*open()), (std::map<std::string, std::string>{{"fresh", "int 1"}}));
}

// Another program's database, left with changes still in its -wal: judging it must not
// fold that log into it, and the log moves with it.
TEST_F(PrefsStoreTest, ForeignDatabaseKeepsItsUnmergedLog) {
    {
        RawDb foreign(file());
        foreign.exec("PRAGMA journal_mode = WAL; CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES (7)");
        // Set before closing, otherwise the table and its row would be merged into the main file
        // and no log would remain.
        foreign.noCheckpointOnClose();
    }
    const fs::path wal = root_ / "progress.db-wal";
    ASSERT_TRUE(fs::exists(wal));
    // Both files are read after the foreign connection has closed and before the store looks at
    // them.
    const std::string mainBytes = readBytes(file());
    const std::string walBytes = readBytes(wal);

    open().reset();
    const auto moved = movedAside();
    ASSERT_THAT(moved, SizeIs(1));
    EXPECT_EQ(readBytes(moved[0]), mainBytes);
    EXPECT_EQ(readBytes(fs::path(moved[0].string() + "-wal")), walBytes);
    // Opening the copy replays its log, which brings the row back. This comes after the byte
    // comparisons because it can merge the log and change both files.
    EXPECT_EQ(RawDb(moved[0]).rows("SELECT points FROM scores"), (std::vector<std::vector<std::string>>{{"7"}}));
}

TEST_F(PrefsStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
    // Decoys under the names the next few seconds would give.
    std::vector<fs::path> decoys;
    // Covers the current second and the next two, so the names stay taken even if the clock ticks
    // during the test.
    for (int ahead = 0; ahead < 3; ++ahead) {
        std::time_t when = std::time(nullptr) + ahead;
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&when));
        decoys.push_back(root_ / ("progress.db.corrupt-"s + stamp));
        writeBytes(decoys.back(), "decoy");
    }
    writeBytes(file(), "first bad file");
    open().reset();
    // Overwrites the new store made by the opening above. The second move may fall in the same
    // second as the first and must then find yet another free name.
    writeBytes(file(), "second bad file");
    open().reset();

    std::vector<std::string> kept;
    for (auto& path : movedAside()) kept.push_back(readBytes(path));
    // The folder is listed in no fixed order, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_THAT(kept, ElementsAre("decoy", "decoy", "decoy", "first bad file", "second bad file"));
    EXPECT_THAT(lines_, SizeIs(2));
}

TEST_F(PrefsStoreTest, UnwritablePlaceRunsInMemory) {
    // A regular file in place of the parent folder makes creating it fail for any user, where
    // permissions alone would not stop root.
    writeBytes(root_ / "blocker", "a file where the folder should be");
    const fs::path impossible = root_ / "blocker" / "progress.db";
    auto store = open(impossible);
    EXPECT_TRUE(store->savingBlocked());
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], HasSubstr(impossible.string()));

    store->setInt("a", 1);
    store->commitFrame();
    store->flush();
    EXPECT_EQ(store->getInt("a"), 1);
    store.reset();
    EXPECT_EQ(readBytes(root_ / "blocker"), "a file where the folder should be");
    // The first line came on opening; the failed commit and flush added none, and closing adds the
    // second.
    ASSERT_THAT(lines_, SizeIs(2));
    // One key was written, so one change is counted, although it was offered to the disk several
    // times.
    EXPECT_THAT(lines_[1], AllOf(HasSubstr("1 changes"), HasSubstr("lost")));
}

// Another running copy of the game holds the file: it is progress, not garbage.
TEST_F(PrefsStoreTest, FileHeldByAnotherProgramIsLeftAlone) {
    {
        auto store = open();
        store->setInt("a", 1);
    }
    RawDb holder(file());
    // In exclusive locking mode the connection keeps its lock after COMMIT until it closes. The
    // value 2 marks the holder's write, to tell it apart from the store's 1 and 3.
    holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET int_value = 2; COMMIT");

    auto store = open();
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr("in use")));
    EXPECT_THAT(movedAside(), IsEmpty());
    store->setInt("a", 3);
    store->commitFrame();
    EXPECT_EQ(store->getInt("a"), 3);
    // Closing is the store's last chance to write its 3. It is finished before the holder reads,
    // so an overwrite would show.
    store.reset();

    EXPECT_EQ(holder.prefs(), (std::map<std::string, std::string>{{"a", "int 2"}}));
    // The second line comes from closing, where the unsaved change is given up.
    EXPECT_THAT(lines_, SizeIs(2));
}

// A failing disk must not take the game down or lose the values, and one log line is
// enough however many frames fail.
TEST_F(PrefsStoreTest, FailedCommitsAreLoggedOnceAndRetried) {
    auto store = open();
    RawDb other(file());
    // Takes the write lock but still lets others read. The store is already open, so its loading
    // is not affected and the first failure comes with a commit.
    other.exec("BEGIN IMMEDIATE");

    store->setInt("a", 1);
    store->commitFrame();
    EXPECT_TRUE(store->savingBlocked());
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], AllOf(HasSubstr(file().string()), HasSubstr("locked")));
    store->setString("b", "two");
    store->commitFrame();
    // A frame without new writes still retries the pending ones and fails again, with no further
    // line.
    store->commitFrame();
    EXPECT_THAT(lines_, SizeIs(1));
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_EQ(store->getString("b"), "two");

    other.exec("ROLLBACK");
    // No value was set since the lock went away, so this commit has to carry the writes of the
    // failed frames, "a" as well as "b".
    store->commitFrame();
    EXPECT_FALSE(store->savingBlocked());
    EXPECT_EQ(other.prefs(), (std::map<std::string, std::string>{{"a", "int 1"}, {"b", "text two"}}));
}

// The last commit, on closing, has no next frame to retry in; losing it must be said even
// when an earlier failure was logged already.
TEST_F(PrefsStoreTest, ChangesLostOnClosingAreReported) {
    auto store = open();
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    // Two different keys, which is the count the message on closing has to give.
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->commitFrame();
    ASSERT_THAT(lines_, SizeIs(1));

    // The lock is still held here, so the final attempt fails as well; rolling back earlier would
    // let it succeed.
    store.reset();
    ASSERT_THAT(lines_, SizeIs(2));
    EXPECT_THAT(lines_[1], AllOf(HasSubstr(file().string()), HasSubstr("2 changes"), HasSubstr("lost")));
    other.exec("ROLLBACK");
}

} // namespace
} // namespace wr
