#include "engine/net/CurlLibrary.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

TEST(CurlLibrary, OpensTheSystemLibraryWithEveryFunction) {
    const CurlLibrary curl;
    ASSERT_TRUE(curl.ok()) << curl.problem();
    EXPECT_TRUE(curl.problem().empty());
    // Reached through the table as a caller would.
    EXPECT_STREQ(curl.easy_strerror(CURLE_OK), "No error");
}

TEST(CurlLibrary, AMissingLibraryIsReportedNotCalled) {
    const CurlLibrary curl("libwildride-no-such-curl.so.4");
    EXPECT_FALSE(curl.ok());
    EXPECT_NE(curl.problem().find("libwildride-no-such-curl.so.4 could not be opened"), std::string::npos)
        << curl.problem();
}

// A library of that name without curl's functions (libc has none of them).
TEST(CurlLibrary, ALibraryWithoutCurlsFunctionsIsReported) {
    const CurlLibrary curl("libc.so.6");
    EXPECT_FALSE(curl.ok());
    EXPECT_EQ(curl.problem(), "libc.so.6 has no curl_global_init");
}

} // namespace
} // namespace wr
