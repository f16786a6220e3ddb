/*
 * Loads named resources from a real temporary folder and checks which file is chosen, what is
 * refused and what is logged. A name is first checked as text, then tried with its extensions, and
 * the file found must lie inside the content folder once links are resolved. The loaders return
 * nothing on failure and log a line saying why, so most tests check the result together with the
 * captured lines. Files put beside the content folder give escapes a real target.
 */
#include "engine/res/Resources.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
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

// A throwaway content folder with a sibling "outside" area, so escapes have something
// real to reach: a refused name must be refused, not merely not found.
class ResourcesTest : public ::testing::Test {
protected:
    // The outside files sit beside the content folder, one level up, where "../outside" would find
    // them once ".json" is added.
    void SetUp() override {
        fs::create_directories(content());
        folder_.write("outside.json", R"({"secret": true})");
        folder_.write("outsideDir/secret.json", R"({"secret": true})");
    }

    fs::path content() const { return root_ / "content"; }
    void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void add(const std::string& relative, const std::string& bytes) { write(content() / relative, bytes); }

    // The order of these members matters: root_ is read from folder_, the capture needs log_, and
    // res_ needs both root_ and log_.
    test::TempFolder folder_{"res"};
    fs::path root_ = folder_.path();
    Log log_;
    test::LogCapture logCapture_{log_};
    std::vector<std::string>& lines_ = logCapture_.lines;
    // Built before SetUp creates the content folder, so constructing Resources must not depend on
    // the folder being there.
    Resources res_{root_ / "content", log_};
};

TEST_F(ResourcesTest, ExtensionsAreTriedJsonThenTxtThenNone) {
    struct Case {
        std::vector<std::string> present;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"thing.json", "thing.txt", "thing"}, "thing.json"},
        {{"thing.txt", "thing"}, "thing.txt"},
        {{"thing.json", "thing"}, "thing.json"},
        {{"thing"}, "thing"},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty folder, otherwise a "thing.json" from an earlier case
        // would win again.
        fs::remove_all(content());
        fs::create_directories(content());
        // Each file holds its own name, so the loaded text tells which of them was picked.
        for (const auto& file : c.present) add(file, file);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(res_.loadText("thing"), c.expected);
    }
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ResourcesTest, NestedNamesAndExactBytes) {
    // The length is given because a plain C string would end at the NUL, after 13 of the 19 bytes.
    // The carriage return checks that line ends are not converted.
    const std::string bytes("line one\r\nnul\0byte\n", 19);
    add("anim/ScaleUpDown.txt", bytes);
    add("empty.txt", "");
    EXPECT_EQ(res_.loadText("anim/ScaleUpDown"), bytes);
    // An empty file is a resource with empty text, not a missing one.
    EXPECT_EQ(res_.loadText("empty"), std::string());
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ResourcesTest, LoadsJson) {
    add("localizedText_en.json", R"({"greeting": "Hello", "count": 3, "list": [1, 2]})");
    const auto json = res_.loadJson("localizedText_en");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(json->at("greeting"), "Hello");
    EXPECT_EQ(json->at("count"), 3);
    EXPECT_EQ(json->at("list").size(), 2u);
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedWithItsPosition) {
    struct Case {
        std::string text;
        std::string where;
    };
    // Positions count from one: in the first text the brace after the trailing comma is the 13th
    // byte, and an empty text fails at byte 1.
    const std::vector<Case> cases = {
        {R"({"speed": 3,})", "at byte 13"},
        {"", "at byte 1"},
        {R"({"a": [1, 2})", "at byte 12"},
        // Thrown as out_of_range, not parse_error: it escaped the loader once.
        {R"({"count": 1e999, )", "number overflow"},
        {std::string(100'000, '[') + std::string(100'000, ']'), "nested deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        lines_.clear();
        // Overwrites the same file in every case, so the loader must read it afresh and not keep
        // an earlier result.
        add("broken.json", c.text);
        EXPECT_EQ(res_.loadJson("broken"), std::nullopt);
        EXPECT_THAT(lines_, ElementsAre(AllOf(HasSubstr("Malformed JSON in resource broken"), HasSubstr(c.where))));
    }
}

TEST_F(ResourcesTest, MissingResourceLogsOneLineNamingItAndTheFolder) {
    EXPECT_EQ(res_.loadText("nowhere/none"), std::nullopt);
    // One line for the whole search, not one for each extension tried.
    EXPECT_THAT(lines_,
                ElementsAre(AllOf(HasSubstr("Resource not found: nowhere/none"), HasSubstr(content().string()))));
    lines_.clear();
    EXPECT_EQ(res_.loadJson("none"), std::nullopt);
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("Resource not found: none")));
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheFolder) {
    // Each of these would reach an existing file if it were followed.
    add("a\\b.json", "{}");
    // A backslash is an ordinary character in a POSIX file name, so this is one file inside the
    // content folder. The refusal must come from the name itself.
    add("..\\outside.json", "{}");
    // If the name with a NUL were cut at that byte, as C file functions do, it would open this
    // file.
    add("x", "{}");
    // The folder has to exist for "anim/../../outside" to resolve to the outside file.
    fs::create_directories(content() / "anim");
    struct Case {
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {(root_ / "outside").string(), "absolute"},
        {"../outside", "'..'"},
        {"anim/../../outside", "'..'"},
        {"..", "'..'"},
        {"a\\b", "backslash"},
        {"..\\outside", "backslash"},
        {std::string("x\0evil", 6), "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.clear();
        EXPECT_EQ(res_.loadText(c.name), std::nullopt);
        EXPECT_EQ(res_.loadJson(c.name), std::nullopt);
        EXPECT_EQ(res_.find(c.name, ".json"), std::nullopt);
        const auto refused = AllOf(HasSubstr("Refused resource name"), HasSubstr(c.reason));
        // Three calls give three lines, so none of the entry points skips the check or logs twice.
        EXPECT_THAT(lines_, ElementsAre(refused, refused, refused));
    }
}

TEST_F(ResourcesTest, DotsInsideASegmentAreOrdinaryNames) {
    const std::vector<std::string> names = {"..hidden", "a..b", "anim/..x", "dots../end"};
    for (const auto& name : names) add(name + ".txt", name);
    for (const auto& name : names) EXPECT_EQ(res_.loadText(name), name);
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ResourcesTest, SymlinksMayNotPointOutside) {
    fs::create_symlink(root_ / "outside.json", content() / "escape.json");
    fs::create_directory_symlink(root_ / "outsideDir", content() / "linked");
    // The first name passes through a linked file, the second through a linked folder with an
    // ordinary file in it, so checking the last part of the path alone would miss the second.
    for (const std::string name : {"escape", "linked/secret"}) {
        SCOPED_TRACE(name);
        lines_.clear();
        EXPECT_EQ(res_.loadText(name), std::nullopt);
        EXPECT_EQ(res_.loadJson(name), std::nullopt);
        EXPECT_EQ(res_.find(name, ".json"), std::nullopt);
        EXPECT_THAT(lines_,
                    ElementsAre(HasSubstr("outside the content folder"), HasSubstr("outside the content folder"),
                                HasSubstr("outside the content folder")));
    }
}

TEST_F(ResourcesTest, SymlinksWithinTheFolderAreFollowed) {
    add("real/data.json", R"({"ok": 1})");
    fs::create_symlink(content() / "real" / "data.json", content() / "alias.json");
    EXPECT_EQ(res_.loadJson("alias"), nlohmann::json({{"ok", 1}}));

    // The content folder itself reached through a link must still count as inside.
    fs::create_directory_symlink(content(), root_ / "contentLink");
    Resources viaLink(root_ / "contentLink", log_);
    EXPECT_EQ(viaLink.loadJson("real/data"), nlohmann::json({{"ok", 1}}));
    // Here the root is a link and the alias points to the real path, which does not begin with
    // "contentLink". The two can be matched only after both are resolved.
    EXPECT_EQ(viaLink.loadJson("alias"), nlohmann::json({{"ok", 1}}));
    EXPECT_THAT(lines_, IsEmpty());
}

TEST_F(ResourcesTest, ADirectoryIsReportedAsUnreadable) {
    fs::create_directories(content() / "folder.json");
    add("folder.txt", "never reached: the first match is the resource");
    fs::create_directories(content() / "anim");

    EXPECT_EQ(res_.loadText("folder"), std::nullopt);
    // With no anim.json or anim.txt the bare name matches the directory. Loading must stop at the
    // read error and not hand empty text to the JSON parser.
    EXPECT_EQ(res_.loadJson("anim"), std::nullopt);
    EXPECT_THAT(lines_, ElementsAre(AllOf(HasSubstr("Resource folder cannot be read"), HasSubstr("not a regular file")),
                                    AllOf(HasSubstr("Resource anim cannot be read"), Not(HasSubstr("Malformed")))));
}

TEST_F(ResourcesTest, AFileWithoutReadPermissionIsReported) {
    add("locked.json", "{}");
    fs::permissions(content() / "locked.json", fs::perms::none);
    // A user such as root can open the file whatever its mode, and then there is no failure to
    // test.
    if (std::ifstream(content() / "locked.json")) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_EQ(res_.loadText("locked"), std::nullopt);
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("Resource locked cannot be read")));
}

TEST_F(ResourcesTest, FindReturnsExistingFilesOnly) {
    add("sfx/neigh.wav", "RIFF");
    fs::create_directories(content() / "sfx" / "folder.wav");

    EXPECT_EQ(res_.find("sfx/neigh", ".wav"), content() / "sfx/neigh.wav");
    // A file that is not there is an ordinary answer for find and logs nothing, unlike the
    // loaders.
    EXPECT_EQ(res_.find("sfx/neigh", ".ogg"), std::nullopt);
    EXPECT_EQ(res_.find("sfx/folder", ".wav"), std::nullopt);
    EXPECT_THAT(lines_, IsEmpty());

    // The extension is outside input as much as the name is.
    EXPECT_EQ(res_.find("sfx", "/../../outside.json"), std::nullopt);
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("Refused")));
}

} // namespace
} // namespace wr
