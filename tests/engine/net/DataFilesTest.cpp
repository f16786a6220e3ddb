/*
 * Exercises reading, atomic writing, appending and removing in a data folder, and checks the
 * outcome on the disk itself as well as through the class. The captured log is part of what is
 * checked: refusals and failures are expected to leave one line per call, while absent files leave
 * none. A few tests clear the captured lines between steps so that each step is counted alone.
 * Files and links planted directly through the filesystem set up states that the class would not
 * make itself.
 */
#include "engine/net/DataFiles.h"

#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// A throwaway data folder beside an "outside" area with a file worth protecting, so an
// escape would have something real to read or overwrite.
class DataFilesTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so files is constructed while its folder does
    // not yet exist. The secret goes beside the data folder, not in it.
    DataFilesTest() {
        fs::create_directories(folder());
        folder_.write("outside/secret.txt", "secret");
    }

    fs::path folder() const { return root / "data"; }
    // Writes without going through DataFiles. The stream is a temporary, so it is closed and its
    // bytes are written out by the end of the statement.
    static void put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Gives an empty string for a file that cannot be opened, so comparing with the expected
    // content also shows that the file is still there.
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Lists folders as well as files, relative to dir. Directory iteration has no fixed order, so
    // results with several names need an unordered comparison. Linked folders are listed but not
    // entered.
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            names.push_back(fs::relative(e.path(), dir).string());
        return names;
    }

    // The order of these members matters: root comes from folder_, lines refers into logCapture_,
    // which needs log, and files needs both root and log.
    test::TempFolder folder_{"data"};
    fs::path root = folder_.path();
    Log log;
    test::LogCapture logCapture_{log};
    std::vector<std::string>& lines = logCapture_.lines;
    DataFiles files{root / "data", log};
};

TEST_F(DataFilesTest, WritesAndReadsTextAndBytesExactly) {
    // The length is given because the text holds a NUL, where construction from a plain literal
    // would stop after 9 characters. Counted out, 4 + 2 + 3 + 1 + 4 + 1 makes 15.
    const std::string text("line\r\nnul\0byte\xff", 15);
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xff};
    EXPECT_TRUE(files.writeAtomically("descriptor.json", text));
    EXPECT_TRUE(files.writeAtomically("icons/MoreAppIcon_0.png", bytes));
    EXPECT_TRUE(files.writeAtomically("empty", std::string_view()));

    EXPECT_EQ(files.readText("descriptor.json"), text);
    EXPECT_EQ(files.readBytes("icons/MoreAppIcon_0.png"), bytes);
    // An empty file reads as an empty string, not as nullopt, which stands for a file that is not
    // there.
    EXPECT_EQ(files.readText("empty"), std::string());
    EXPECT_EQ(contentOf(folder() / "descriptor.json"), text);
    EXPECT_TRUE(files.exists("icons/MoreAppIcon_0.png"));
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(DataFilesTest, ReplacingLeavesOnlyTheNewContentAndNoTemporaryFiles) {
    // Longer than its replacement, so a write over the old bytes without cutting them off would
    // leave a tail behind.
    ASSERT_TRUE(files.writeAtomically("list.json", std::string_view("old, and longer than the new one")));
    ASSERT_TRUE(files.writeAtomically("list.json", std::string_view("new")));
    EXPECT_EQ(files.readText("list.json"), "new");
    EXPECT_THAT(entries(folder()), ElementsAre("list.json"));
}

TEST_F(DataFilesTest, AbsentFilesAreQuietlyAbsent) {
    EXPECT_FALSE(files.exists("nothing.json"));
    EXPECT_EQ(files.readText("nothing.json"), std::nullopt);
    EXPECT_EQ(files.readBytes("deep/nothing.png"), std::nullopt);
    EXPECT_FALSE(files.remove("nothing.json"));
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(DataFilesTest, RemoveDeletesFilesButNotFolders) {
    ASSERT_TRUE(files.writeAtomically("MoreAppIcon_4.png", std::string_view("x")));
    EXPECT_TRUE(files.remove("MoreAppIcon_4.png"));
    EXPECT_FALSE(files.exists("MoreAppIcon_4.png"));

    fs::create_directories(folder() / "icons");
    EXPECT_FALSE(files.remove("icons"));
    EXPECT_TRUE(fs::is_directory(folder() / "icons"));
    // Refusing a folder is reported, unlike removing a name that does not exist, which returns
    // false in silence.
    EXPECT_THAT(lines, ElementsAre(HasSubstr("is a folder")));
}

TEST_F(DataFilesTest, AFailedWriteKeepsTheOldStateAndLeavesNoTemporaryFile) {
    // A file cannot replace a folder, so the write fails at its last step, the replacing, when a
    // temporary file could be left over. The listing below shows that none is.
    fs::create_directories(folder() / "taken" / "inner");
    EXPECT_FALSE(files.writeAtomically("taken", std::string_view("bytes")));
    EXPECT_TRUE(fs::is_directory(folder() / "taken" / "inner"));
    EXPECT_THAT(entries(folder()), UnorderedElementsAre("taken", "taken/inner"));
    EXPECT_THAT(lines, ElementsAre(AllOf(HasSubstr("Data file taken not written"), HasSubstr("replacing"))));

    // A folder in the way of the path is another.
    lines.clear();
    put(folder() / "plain", "a file");
    // Here the failure comes earlier: plain is a file, so the folder needed to hold below.txt
    // cannot be made.
    EXPECT_FALSE(files.writeAtomically("plain/below.txt", std::string_view("x")));
    EXPECT_EQ(contentOf(folder() / "plain"), "a file");
    EXPECT_THAT(lines, ElementsAre(HasSubstr("could not be made")));
}

TEST_F(DataFilesTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // Must exist so that the names going through sub/.. would lead somewhere real if they were let
    // through.
    fs::create_directories(folder() / "sub");
    struct Case {
        std::string name;
        std::string reason;
    };
    // The name sub/.. would come back to the data folder itself and is refused all the same, since
    // the part '..' is enough. The name with a NUL ends in .png, but system calls that take C
    // strings would stop at secret.txt; its length, 10 + 1 + 4 = 15, is given to keep the NUL.
    const std::vector<Case> cases = {
        {"", "empty"},
        {(root / "outside" / "secret.txt").string(), "absolute"},
        {"../outside/secret.txt", "'..'"},
        {"sub/../../outside/secret.txt", "'..'"},
        {"sub/..", "'..'"},
        {"..", "'..'"},
        {"..\\outside\\secret.txt", "backslash"},
        {std::string("secret.txt\0.png", 15), "NUL"},
        {"sub/", "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_FALSE(files.exists(c.name));
        EXPECT_EQ(files.readText(c.name), std::nullopt);
        EXPECT_EQ(files.readBytes(c.name), std::nullopt);
        EXPECT_FALSE(files.writeAtomically(c.name, std::string_view("overwritten")));
        EXPECT_FALSE(files.remove(c.name));
        const auto refused = AllOf(HasSubstr("refused"), HasSubstr(c.reason));
        // Five calls, five lines: each operation checks the name for itself, and exists reports a
        // refusal too.
        EXPECT_THAT(lines, ElementsAre(refused, refused, refused, refused, refused));
    }
    EXPECT_EQ(contentOf(root / "outside" / "secret.txt"), "secret");
    EXPECT_THAT(entries(root / "outside"), ElementsAre("secret.txt"));
}

TEST_F(DataFilesTest, SymlinksMayNotLeadOutside) {
    fs::create_symlink(root / "outside" / "secret.txt", folder() / "escape.txt");
    fs::create_directory_symlink(root / "outside", folder() / "linked");
    // A link to a file, a file behind a linked folder, and a name behind that link that does not
    // exist yet. The last shows that the place is judged even when there is no file to resolve.
    for (const std::string name : {"escape.txt", "linked/secret.txt", "linked/new.txt"}) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(files.readText(name), std::nullopt);
        EXPECT_FALSE(files.writeAtomically(name, std::string_view("overwritten")));
        EXPECT_FALSE(files.remove(name));
        const auto outside = HasSubstr("resolves outside the data folder");
        EXPECT_THAT(lines, ElementsAre(outside, outside, outside, outside));
    }
    EXPECT_EQ(contentOf(root / "outside" / "secret.txt"), "secret");
    EXPECT_THAT(entries(root / "outside"), ElementsAre("secret.txt"));
}

TEST_F(DataFilesTest, SymlinksWithinTheFolderAndALinkedFolderAreFine) {
    ASSERT_TRUE(files.writeAtomically("real/list.json", std::string_view("[1]")));
    fs::create_symlink(folder() / "real" / "list.json", folder() / "alias.json");
    EXPECT_EQ(files.readText("alias.json"), "[1]");

    // Here the link is the data folder itself, which is allowed for reading and for writing.
    fs::create_directory_symlink(folder(), root / "dataLink");
    DataFiles viaLink(root / "dataLink", log);
    EXPECT_EQ(viaLink.readText("real/list.json"), "[1]");
    EXPECT_TRUE(viaLink.writeAtomically("other.json", std::string_view("{}")));
    EXPECT_EQ(files.readText("other.json"), "{}");
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(DataFilesTest, DotsInsideANameAreOrdinary) {
    // Two dots matter when they are a whole part of the path, not when they begin or sit within a
    // longer name.
    for (const std::string name : {"..hidden", "a..b", "sub/..x", "v1.2..json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files.writeAtomically(name, std::string_view(name)));
        EXPECT_EQ(files.readText(name), name);
    }
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(DataFilesTest, TheWorldsDataFolderIsUsedAndAMissingOneRefusesEverything) {
    WorldSettings settings;
    settings.dataDir = folder();
    World world(settings);
    DataFiles& fromWorld = world.module<DataFiles>();
    EXPECT_EQ(fromWorld.folder(), folder());
    ASSERT_TRUE(fromWorld.writeAtomically("a.txt", std::string_view("a")));
    // The fixture's own object looks at the same folder, so this shows that the world's module
    // wrote there.
    EXPECT_EQ(files.readText("a.txt"), "a");

    // With an empty folder path each call is refused and reported. Nothing falls back to the
    // working directory.
    DataFiles none("", log);
    EXPECT_FALSE(none.writeAtomically("a.txt", std::string_view("a")));
    EXPECT_EQ(none.readText("a.txt"), std::nullopt);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("no data folder"), HasSubstr("no data folder")));
}

TEST_F(DataFilesTest, AFolderGivenWithATrailingSlashThatDoesNotExistYetStillTakesFiles) {
    const fs::path fresh = root / "fresh";
    // A trailing slash leaves the path with an empty last part, and the folder still has to be
    // made by the first write.
    DataFiles slashed(fresh.string() + "/", log);
    EXPECT_TRUE(slashed.writeAtomically("promo/list.json", std::string_view("[]")));
    EXPECT_EQ(slashed.readText("promo/list.json"), "[]");
    EXPECT_THAT(lines, IsEmpty());
}

// The name is checked, then written: a sub-folder swapped for a link between the two would
// carry the write wherever the link points. So writes and removals open each part without
// following links, and a link among the parts is refused even where it leads inside; only
// the data folder itself may be reached through one.
TEST_F(DataFilesTest, WritesAndRemovalsFollowNoLinkBelowTheFolder) {
    ASSERT_TRUE(files.writeAtomically("real/list.json", std::string_view("[1]")));
    fs::create_directory_symlink(folder() / "real", folder() / "sub");
    EXPECT_FALSE(files.writeAtomically("sub/planted.txt", std::string_view("planted")));
    EXPECT_FALSE(files.remove("sub/list.json"));
    // Neither call got through the link: nothing was planted and list.json was not removed.
    EXPECT_THAT(entries(folder() / "real"), ElementsAre("list.json"));
    const auto refused = HasSubstr("it is a file or a link, not a folder");
    EXPECT_THAT(lines, ElementsAre(refused, refused));
    EXPECT_EQ(files.readText("sub/list.json"), "[1]") << "reading through a link inside stays allowed";
}

TEST_F(DataFilesTest, AppendingAddsToTheEndAndMakesTheFileAndItsFolders) {
    EXPECT_TRUE(files.append("logs/events.jsonl", "{\"n\":1}\n"));
    EXPECT_TRUE(files.append("logs/events.jsonl", "{\"n\":2}\n"));
    EXPECT_EQ(files.readText("logs/events.jsonl"), "{\"n\":1}\n{\"n\":2}\n");
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(DataFilesTest, AppendingFollowsNoLinkAndRefusesFolders) {
    fs::create_symlink(root / "outside" / "secret.txt", folder() / "events.jsonl");
    EXPECT_FALSE(files.append("events.jsonl", "planted\n"));
    EXPECT_EQ(contentOf(root / "outside" / "secret.txt"), "secret");
    fs::create_directories(folder() / "folder");
    EXPECT_FALSE(files.append("folder", "x"));
    EXPECT_FALSE(files.append("../outside/secret.txt", "x"));
    EXPECT_EQ(contentOf(root / "outside" / "secret.txt"), "secret");
    // One line for each refusal: the link, the folder and the name with '..'.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(DataFilesTest, UnfinishedFilesOfWritesCutShortAreRemovedOnOpening) {
    // Age separates a write that was cut short from one still going on, so these files are dated
    // an hour back. The one named .fresh.json.tmp-qwerty keeps its current time and must survive.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".list.json.tmp-abc123", "sub/.icon.png.tmp-Zz09Yy"}) {
        put(folder() / name, "half");
        fs::last_write_time(folder() / name, old);
    }
    put(folder() / ".fresh.json.tmp-qwerty", "a write going on now");
    put(folder() / ".hidden", "not ours");
    put(folder() / "list.json.tmp-abc123", "not hidden, so not ours");
    put(folder() / "list.json", "kept");

    // The clearing up happens on construction. The fixture's files was opened before these were
    // planted, so a second object is needed.
    DataFiles reopened(folder(), log);
    EXPECT_THAT(entries(folder()),
                UnorderedElementsAre(".fresh.json.tmp-qwerty", ".hidden", "list.json.tmp-abc123", "list.json", "sub"));
    EXPECT_THAT(lines, ElementsAre(AllOf(HasSubstr(folder().string()), HasSubstr("removed 2 unfinished"))));
}

// Every name the system can hold works, and one it cannot is refused for what it is.
TEST_F(DataFilesTest, NamesAsLongAsTheSystemAllowsWorkAndLongerOnesSaySo) {
    // A temporary name such as .list.json.tmp-abc123 adds 12 bytes to the real one. At 240 that
    // makes 252 and fits in 255, but at 244 it makes 256, so the longer names work only if the
    // temporary name is not simply built by adding to them.
    for (std::size_t length : {240u, 244u, 250u, 255u}) {
        const std::string name = "cache/" + std::string(length, 'n');
        SCOPED_TRACE(length);
        EXPECT_TRUE(files.writeAtomically(name, std::string_view("x")));
        EXPECT_EQ(files.readText(name), "x");
        EXPECT_TRUE(files.remove(name));
    }
    EXPECT_THAT(lines, IsEmpty());

    std::string deep;
    // Each part is 250 bytes, within the limit for one part, but twenty of them with slashes come
    // to 5020, so it is the whole path that is too long.
    for (int i = 0; i < 20; ++i) deep += std::string(250, 'd') + "/";
    const std::pair<std::string, const char*> tooLong[] = {
        {std::string(256, 'n'), "a part of it is longer than 255 bytes"},
        {"cache/" + std::string(300, 'n') + "/x", "a part of it is longer than 255 bytes"},
        {deep + "x", "a path longer than 4095 bytes"},
    };
    for (const auto& [name, reason] : tooLong) {
        lines.clear();
        EXPECT_FALSE(files.writeAtomically(name, std::string_view("x")));
        EXPECT_EQ(files.readText(name), std::nullopt);
        // The refusal must name the length and not claim that the path leads outside the folder.
        const auto said = AllOf(HasSubstr("refused"), HasSubstr(reason), Not(HasSubstr("outside")));
        EXPECT_THAT(lines, ElementsAre(said, said));
    }
}

} // namespace
} // namespace wr
