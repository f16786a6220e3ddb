/*
 * Checks how web and store addresses are judged and handed to the desktop's opener, and also
 * covers percent-encoding, the application's facts and the search of PATH. One fixture swaps the
 * launcher for a lambda that records argument lists; the other keeps the real launcher and gives
 * it a script named xdg-open in a temporary folder. Both take Platform from a World and capture
 * the log, so a test can compare the result of openUrl, what was launched and what was logged.
 * With the real launcher, recorded() has to follow openUrl, because it steps the world until the
 * script's record file appears.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class PlatformTest : public ::testing::Test {
protected:
    // The lambda reads launcherSucceeds when it is called, not when it is set, so a test can
    // change the outcome after construction. It captures this, so the recorded launches belong to
    // the fixture of the running test.
    PlatformTest() {
        platform.setLauncher([this](const std::vector<std::string>& arguments) {
            launched.push_back(arguments);
            return launcherSucceeds;
        });
    }

    World world;
    // Bound from world, which therefore has to be declared first; lines depends on logCapture_ in
    // the same way.
    Platform& platform = world.module<Platform>();
    std::vector<std::vector<std::string>> launched;
    bool launcherSucceeds = true;
    test::LogCapture logCapture_{world};
    std::vector<std::string>& lines = logCapture_.lines;
};

TEST_F(PlatformTest, OpensWebAndStoreAddressesAsOneArgument) {
    const std::vector<std::string> accepted = {
        "https://play.google.com/store/apps/details?id=com.wildride.game&hl=en",
        "http://example.com/privacy.html",
        "HTTPS://EXAMPLE.COM/",
        "market://details?id=com.wildride.game",
        "https://example.com/search?q=wild%20horse&lang=en#top",
        "https://example.com/a;b=c/(d)*+,!$@[1]~_.-",
    };
    for (const auto& url : accepted) {
        SCOPED_TRACE(url);
        // Emptied on each pass, otherwise the launches of earlier addresses would fail the match
        // below.
        launched.clear();
        EXPECT_TRUE(platform.openUrl(url));
        EXPECT_THAT(launched, ElementsAre(ElementsAre("xdg-open", url)));
    }
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(PlatformTest, RefusesOtherSchemesAndUnencodedAddresses) {
    struct Case {
        std::string url;
        std::string reason;
    };
    // Grouped by the rule that refuses them: scheme, empty remainder, raw characters, broken
    // escapes. "market:details?id=x" fails the first rule because it lacks the two slashes, and
    // "%4" fails the last because one hex digit is missing.
    const std::vector<Case> cases = {
        {"javascript:alert(1)", "only http, https and market"},
        {"file:///etc/passwd", "only http, https and market"},
        {"ftp://example.com/", "only http, https and market"},
        {"intent://scan/#Intent;scheme=zxing;end", "only http, https and market"},
        {"market:details?id=x", "only http, https and market"},
        {"-https://example.com", "only http, https and market"},
        {" https://example.com", "only http, https and market"},
        {"", "only http, https and market"},
        {"https://", "nothing after the scheme"},
        {"https://example.com/a b", "percent-encoded"},
        {"https://example.com/\"onload", "percent-encoded"},
        {"https://example.com/it's", "percent-encoded"},
        {"https://example.com/<script>", "percent-encoded"},
        {"https://example.com/`id`", "percent-encoded"},
        {"https://example.com/a\\b", "percent-encoded"},
        {"https://example.com/\n--flag", "percent-encoded"},
        {"https://example.com/caf\xc3\xa9", "percent-encoded"},
        {"https://example.com/100%", "%XX"},
        {"https://example.com/%4", "%XX"},
        {"https://example.com/%zz", "%XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        lines.clear();
        EXPECT_FALSE(platform.openUrl(c.url));
        // ElementsAre with one matcher also means one line, so the reason here and the general
        // text below must stand in the same message.
        EXPECT_THAT(lines, ElementsAre(HasSubstr(c.reason)));
        EXPECT_THAT(lines, ElementsAre(HasSubstr("Address not opened")));
    }
    // The loop does not clear launched, so this single check covers all the refused addresses.
    EXPECT_THAT(launched, IsEmpty());
}

TEST_F(PlatformTest, ALauncherThatFailsIsReported) {
    // The address used here is an acceptable one, which leaves the launcher's false as the cause
    // of the failure.
    launcherSucceeds = false;
    EXPECT_FALSE(platform.openUrl("https://example.com/"));
    EXPECT_THAT(lines, ElementsAre(HasSubstr("could not be started")));
}

TEST(PlatformEncoding, PercentEncodeLeavesOnlyUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Encoding works byte by byte, so the two UTF-8 bytes of an accented letter become two
    // escapes. The text with a zero byte needs its explicit length of 3, since a plain literal
    // would end at that byte.
    const std::vector<Case> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"wild horse", "wild%20horse"},
        {"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"},
        {"it's \"quoted\"", "it%27s%20%22quoted%22"},
        {"100%", "100%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("\0\n\xff", 3), "%00%0A%FF"},
        {"+:@", "%2B%3A%40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::percentEncode(c.text), c.encoded);
    }
}

TEST_F(PlatformTest, AnEncodedPartAlwaysMakesAnOpenableAddress) {
    std::string everyByte;
    // Counts in an int because a char could not reach 256; the string then holds each byte value
    // once, zero included.
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // The last part, "%%%", would break the %XX rule if it were sent raw; encoded it is
    // "%25%25%25" and passes.
    for (const std::string& part : {everyByte, std::string("javascript:alert('x') \"<>\""), std::string("%%%")}) {
        const std::string url = "https://example.com/search?q=" + Platform::percentEncode(part);
        EXPECT_TRUE(platform.openUrl(url)) << url;
    }
    EXPECT_THAT(lines, IsEmpty());
}

TEST(PlatformFacts, VersionIdentifierAndSystem) {
    EXPECT_EQ(Platform::applicationVersion(), WILDRIDE_EXPECTED_VERSION);
    // regex_match has to cover the whole text, so "1.2" fails while "1.2.3" and "1.2.3-beta" pass.
    EXPECT_TRUE(std::regex_match(std::string(Platform::applicationVersion()), std::regex(R"(\d+\.\d+\.\d+.*)")));
    EXPECT_EQ(Platform::applicationIdentifier(), WILDRIDE_EXPECTED_APPLICATION_ID);
    EXPECT_FALSE(Platform::applicationIdentifier().empty());
    EXPECT_FALSE(Platform::isAndroid());
}

// The real launcher, with a stand-in "xdg-open" first on PATH that writes down the
// arguments it got, one a line, so no browser opens.
class PlatformLaunchTest : public ::testing::Test {
protected:
    PlatformLaunchTest() {
        fs::create_directories(bin);
        const fs::path script = bin / "xdg-open";
        // The script prints the argument count and then each argument on its own line. It writes
        // to a ".part" file and renames it, so once the record exists it is complete and
        // recorded() cannot read half of it.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part' && mv '"
                              << record.string() << ".part' '" << record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        // Copied into a string at once, because getenv may return null and its storage may change
        // with a later setenv.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
    }
    // PATH belongs to the whole process, so the tests that run afterwards need the old value back.
    ~PlatformLaunchTest() override { ::setenv("PATH", savedPath.c_str(), 1); }
    // The opener runs as a separate process, so this polls for up to ten seconds while stepping
    // frames. On a timeout the stream fails to open and the result is an empty string, which the
    // callers' checks reject.
    std::string recorded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
            world.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(record);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempFolder folder{"platform"};
    fs::path bin = folder / "bin";
    fs::path record = folder / "opened";
    std::string savedPath;
    World world;
    test::LogCapture logCapture_{world};
    std::vector<std::string>& lines = logCapture_.lines;
};

TEST_F(PlatformLaunchTest, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    // Characters a shell would act on, encoded as they must be, reach the opener untouched.
    const std::string url = "https://example.com/a;b&c=$HOME(x)*!";
    EXPECT_TRUE(world.module<Platform>().openUrl(url));
    // The leading "1" is the argument count: an address split at ; or & would give another number
    // or a shorter line.
    EXPECT_EQ(recorded(), "1\n" + url + "\n");
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(PlatformLaunchTest, AMissingOpenerIsReported) {
    ::setenv("PATH", bin.parent_path().string().c_str(), 1);
    // PATH now names the folder above bin, which is absolute but holds no xdg-open itself.
    EXPECT_FALSE(world.module<Platform>().openUrl("https://example.com/"));
    EXPECT_THAT(lines, ElementsAre(HasSubstr("xdg-open could not be started")));
}

// An empty or relative PATH entry is the current folder: an xdg-open planted there must
// never run in place of the desktop's.
TEST_F(PlatformLaunchTest, OnlyAbsoluteFoldersOfThePathAreSearched) {
    const fs::path previous = fs::current_path();
    // From inside bin, an empty entry or "." would find the runnable script, so a refusal shows
    // that such entries are skipped rather than merely fruitless.
    fs::current_path(bin);
    for (const std::string& path : {std::string(""), std::string(":"), std::string("."), std::string("bin"),
                                    ":" + bin.parent_path().string(), "./:" + bin.parent_path().string() + ":"}) {
        SCOPED_TRACE(path);
        lines.clear();
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_FALSE(world.module<Platform>().openUrl("https://example.com/"));
        EXPECT_THAT(lines, ElementsAre(HasSubstr("in no absolute folder of PATH")));
    }
    fs::current_path(previous);
    EXPECT_FALSE(fs::exists(record));

    // Skipping a relative entry must not end the search: the absolute folder after it is still
    // tried.
    EXPECT_EQ(Platform::findProgram("xdg-open", ".:" + bin.string()), (bin / "xdg-open").string());
    EXPECT_EQ(Platform::findProgram("xdg-open", "/nowhere::" + bin.string() + ":/usr/bin"),
              (bin / "xdg-open").string());
    EXPECT_EQ(Platform::findProgram("xdg-open", bin.parent_path().string()), std::nullopt) << "a folder is no program";
}

// The opener inherits nothing of the game's but the standard streams: not the log file, not
// the script, not a file some library left without close-on-exec.
TEST_F(PlatformLaunchTest, TheOpenerInheritsNoFileOfTheGame) {
    const fs::path script = bin / "xdg-open";
    // Replaces the fixture's script with one that lists the descriptors of its own shell, $$,
    // together with the files they point to.
    std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd > '" << record.string() << ".part'; mv '" << record.string()
                          << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    const fs::path held = bin.parent_path() / "held-open.log";
    const int leaked = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600); // no O_CLOEXEC, on purpose
    ASSERT_GE(leaked, 0);
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    EXPECT_TRUE(world.module<Platform>().openUrl("https://example.com/"));
    // Read before the descriptor is closed, so the game still holds the file while the opener
    // starts and lists.
    const std::string fds = recorded();
    ::close(leaked);
    EXPECT_THAT(fds, Not(HasSubstr(held.string())));
    // Guards the check above, which an empty listing would also pass.
    EXPECT_THAT(fds, HasSubstr(" -> ")) << "the listing is there";
}

} // namespace
} // namespace wr
