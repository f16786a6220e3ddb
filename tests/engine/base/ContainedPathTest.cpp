/*
 * Checks the rules for relative names, and how names are made fit to print. relativeNameProblem()
 * returns null for an acceptable name or else a text saying what is wrong, and these tests compare
 * that text in full. The names are judged as text alone, so no file or folder needs to exist.
 */
#include "engine/base/ContainedPath.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

// Turns the null that means no problem into "ok", because a std::string must not be built from a
// null pointer.
std::string verdict(std::string_view name, TrailingSlash trailingSlash) {
    const char* problem = relativeNameProblem(name, trailingSlash);
    return problem ? problem : "ok";
}

TEST(ContainedPath, RelativeNameVerdicts) {
    struct Case {
        std::string name;
        std::string whenFoldersAllowed;
        std::string whenFoldersRefused;
    };
    const std::string empty = "the name is empty";
    const std::string nul = "it contains a NUL byte";
    const std::string backslash = "it contains a backslash";
    const std::string absolute = "it is an absolute path";
    const std::string dotDot = "it contains a '..' segment";
    const std::string folder = "it names a folder";
    // Names holding a NUL are built with an explicit length, as a plain literal would end at the
    // first zero. Two dots are refused only as a whole segment, so "..hidden" passes, while
    // "a/../b" fails even though it would stay inside. When folders are refused, the trailing
    // slash is reported before a '..' segment but after an absolute path, so "sub/../" names a
    // folder and "/../" is absolute.
    const Case cases[] = {
        {"", empty, empty},
        {"a.json", "ok", "ok"},
        {"anim/run.json", "ok", "ok"},
        {"a//b", "ok", "ok"},
        {".", "ok", "ok"},
        {"./a", "ok", "ok"},
        {"..hidden", "ok", "ok"},
        {"a..b", "ok", "ok"},
        {"sub/..x", "ok", "ok"},
        {"dots../end", "ok", "ok"},
        {"...", "ok", "ok"},
        {"v1.2..json", "ok", "ok"},
        {std::string("x\0evil", 6), nul, nul},
        {std::string("\0", 1), nul, nul},
        {"a\\b", backslash, backslash},
        {"..\\outside", backslash, backslash},
        {"/etc/passwd", absolute, absolute},
        {"/", absolute, absolute},
        {"..", dotDot, dotDot},
        {"../outside", dotDot, dotDot},
        {"anim/../../outside", dotDot, dotDot},
        {"sub/..", dotDot, dotDot},
        {"a/../b", dotDot, dotDot},
        {"sub/", "ok", folder},
        {"a/b/", "ok", folder},
        // When several rules apply, the first in this order is the one reported.
        {std::string("/..\\\0", 5), nul, nul},
        {"/..\\", backslash, backslash},
        {"\\/", backslash, backslash},
        {"/../", absolute, absolute},
        {"sub/../", dotDot, folder},
        {"../", dotDot, folder},
    };
    for (const auto& c : cases) {
        // Some of these names contain NUL bytes, so they are masked before they go into the test
        // output.
        SCOPED_TRACE(printableName(c.name));
        EXPECT_EQ(verdict(c.name, TrailingSlash::Allowed), c.whenFoldersAllowed);
        EXPECT_EQ(verdict(c.name, TrailingSlash::Refused), c.whenFoldersRefused);
    }
}

TEST(ContainedPath, TrailingSlashesAreAllowedUnlessRefused) {
    // Leaving out the second argument must mean the same as TrailingSlash::Allowed.
    EXPECT_EQ(relativeNameProblem("sub/"), nullptr);
    EXPECT_NE(relativeNameProblem("sub/", TrailingSlash::Refused), nullptr);
}

TEST(ContainedPath, PrintableNameMasksControlBytesOnly) {
    struct Case {
        std::string name;
        std::string printed;
    };
    // Bytes below 0x20 and 0x7f each become one '?', so the length is kept. Bytes from 0x80 up
    // stay as they are, which leaves UTF-8 text readable. Where char is signed those bytes are
    // negative, and a bare comparison with 0x20 would mask them too.
    const Case cases[] = {
        {"", ""},
        {"anim/run.json", "anim/run.json"},
        {"with space", "with space"},
        {"line\nbreak\ttab\rreturn", "line?break?tab?return"},
        {"\x1b[31mred", "?[31mred"},
        {std::string("nul\0byte", 8), "nul?byte"},
        {"del\x7f", "del?"},
        {"\x1f\x20\x7e", "? ~"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xff\x80", "\xff\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(printableName(c.name), c.printed) << c.printed;
}

} // namespace
} // namespace wr
