/*
 * Checks how script text comes in and how it is shown back. Paths go through readScriptFile on its
 * own and then through ScriptRunner::runFile, so the reason for a refusal has to reach both the
 * caller's problem string and the runner's failure report. The other tests need no files: they
 * feed bytes to the printing helper, run one huge line from memory, and turn wait words into frame
 * counts.
 */
#include "engine/core/World.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class ScriptFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& bytes) { return root_.write(name, bytes); }
    test::TempFolder root_{"script-files"};
};

TEST_F(ScriptFileTest, ByteOrderMarkIsNotPartOfTheFirstCommand) {
    std::string problem;
    // The literal is split after the mark because a hex escape takes in all the hex digits that
    // follow it, and the "e" and "c" of echo are hex digits.
    EXPECT_EQ(readScriptFile(write("bom.wrs", "\xEF\xBB\xBF"
                                              "echo hi\n"),
                             problem),
              "echo hi\n");
    EXPECT_EQ(readScriptFile(write("plain.wrs", "echo hi\n"), problem), "echo hi\n");

    // A mark left in the text would become part of the first word, and the runner would meet an
    // unknown command instead of echo.
    World world;
    ScriptRunner runner(world, 1.0 / 60);
    EXPECT_TRUE(runner.runFile(root_ / "bom.wrs"));
}

// Only a regular file of sane size is a script: a device would be read for ever, a pipe
// waited on for ever.
struct NotAScript {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
    const char* problem;
};

const NotAScript kNotScripts[] = {
    {"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); }, "not a regular file"},
    {"Pipe",
     [](const fs::path& root) {
         EXPECT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
         return root / "pipe";
     },
     "not a regular file"},
    {"Folder", [](const fs::path& root) { return root; }, "folder"},
    {"TooBig",
     [](const fs::path& root) {
         // One byte over the limit is enough to be refused. The temporary stream closes at the end
         // of the statement, so the file is written out before its path is returned.
         std::ofstream(root / "big.wrs") << std::string(kMaxScriptBytes + 1, '#');
         return root / "big.wrs";
     },
     "larger than"},
    {"Missing", [](const fs::path& root) { return root / "none.wrs"; }, "cannot be opened"},
};

class NotAScriptTest : public ScriptFileTest, public ::testing::WithParamInterface<NotAScript> {};

// GoogleTest accepts only letters, digits and underscores in these suffixes, so the name fields
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, NotAScriptTest, ::testing::ValuesIn(kNotScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NotAScriptTest, IsRefusedWithoutReadingIt) {
    const fs::path file = GetParam().make(root_.path());
    std::string problem;
    EXPECT_EQ(readScriptFile(file, problem), std::nullopt);
    EXPECT_THAT(problem, HasSubstr(GetParam().problem));

    World world;
    ScriptRunner runner(world, 1.0 / 60);
    EXPECT_FALSE(runner.runFile(file));
    EXPECT_THAT(runner.failure()->describe(), HasSubstr(GetParam().problem));
}

TEST(ScriptText, ControlBytesAreShownEscapedAndLongTextCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Tab and newline have short escapes, while other control bytes become \x and two hex digits.
    // C2 9B is the UTF-8 form of a control character and is escaped byte by byte, while C3 A9 is a
    // printable letter and stays. Text of 300 characters is cut to 200 plus "...".
    const Case cases[] = {
        {"plain words", "plain words"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"tab\there\r\nbell\a", "tab\\there\\x0d\\nbell\\x07"},
        {"upper \xC2\x9B"
         "31m csi",
         "upper \\xc2\\x9b31m csi"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {std::string(300, 'x'), std::string(200, 'x') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(printableScriptText(c.text), c.shown) << c.text;
}

TEST(ScriptText, FailureReportsNeverCarryTheScriptsControlBytes) {
    World world;
    ScriptRunner runner(world, 1.0 / 60);
    // Ten million characters follow the control bytes, so a report that quoted the line whole
    // would break the size bound below.
    const std::string line = "\x1b]0;owned\x07" + std::string(10'000'000, 'A');
    ASSERT_FALSE(runner.runText(line, "evil.wrs"));
    const std::string report = runner.failure()->describe();
    EXPECT_THAT(report, Not(HasSubstr("\x1b")));
    EXPECT_THAT(report, Not(HasSubstr("\x07")));
    EXPECT_THAT(report, HasSubstr("\\x1b]0;owned"));
    EXPECT_LT(report.size(), 1000u);
}

TEST(ScriptWait, SecondsBecomeFramesOnlyWhileARunCanCountThem) {
    struct Case {
        const char* word;
        std::optional<long> frames;
        const char* problem;
    };
    // At 60 frames a second, 0.5 gives 30 frames. 4e7 seconds would be 2.4e9 frames, more than a
    // signed 32-bit count holds, and gets a different message from words that are no valid
    // duration at all.
    const Case cases[] = {
        {"1", 60, ""},
        {"0", 0, ""},
        {"0.5", 30, ""},
        {"1e300", std::nullopt, "more frames"},
        {"4e7", std::nullopt, "more frames"},
        {"-1", std::nullopt, "usage"},
        {"nan", std::nullopt, "usage"},
        {"inf", std::nullopt, "usage"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const ScriptToken token{c.word, false};
        EXPECT_EQ(scriptWaitFrames(std::span(&token, 1), 1.0 / 60, problem), c.frames) << c.word;
        EXPECT_THAT(problem, HasSubstr(c.problem)) << c.word;
    }
}

} // namespace
} // namespace wr
