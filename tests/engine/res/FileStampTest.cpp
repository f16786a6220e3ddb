/*
 * Compares FileStamp values taken before and after a file changes on disk, using a temporary
 * folder. A stamp has to differ when either the size or the write time differs, and a path without
 * a regular file gives the default stamp.
 */
#include "engine/res/FileStamp.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace wr {
namespace {

TEST(FileStamp, AFileKeepsItsStampUntilItIsWrittenAgain) {
    test::TempFolder folder;
    const auto file = folder.write("icon.png", "first");
    const FileStamp first = FileStamp::of(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5u);
    EXPECT_EQ(FileStamp::of(file), first) << "read twice, unchanged";

    struct Case {
        const char* change;
        std::string bytes;
        bool backdate; // the same time as before, so only the size can tell
    } cases[] = {
        {"a longer image", "second version", false},
        {"the same size, written later", "third version!", false},
        {"another size at the same time", "4th", true},
    };
    FileStamp before = FileStamp::of(file);
    for (const Case& c : cases) {
        const auto written = std::filesystem::last_write_time(file);
        // The stream is a temporary, closed at the end of this statement, so the time set next is
        // not overwritten by a late flush.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // Written later for certain, whatever the clock's grain.
        std::filesystem::last_write_time(file, c.backdate ? written : written + std::chrono::seconds(2));
        const FileStamp after = FileStamp::of(file);
        EXPECT_NE(after, before) << c.change;
        // The next case is compared with this state: "third version!" has the same 14 bytes as
        // "second version", so only the time differs.
        before = after;
    }
}

TEST(FileStamp, AMissingFileHasAnEmptyStampAndOneThatAppearsDoesNot) {
    test::TempFolder folder;
    const auto file = folder / "later.png";
    const FileStamp missing = FileStamp::of(file);
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing, FileStamp{});
    folder.write("later.png", "now here");
    EXPECT_NE(FileStamp::of(file), missing);
    EXPECT_FALSE(FileStamp::of(folder.path()).exists) << "a folder is no image file";
}

} // namespace
} // namespace wr
