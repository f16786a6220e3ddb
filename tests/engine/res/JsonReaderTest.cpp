/*
 * Feeds JsonReader texts and values that content files may hold and checks both the result and the
 * wording of the problem. Parsing returns nothing and fills a string on failure; the typed getters
 * return nothing and record the problem in the reader, which also logs it when built with a Log
 * and a file name. Place names are built up with at and appear in those messages.
 */
#include "engine/res/JsonReader.h"

#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A depth of 3 gives "[[[]]]", which is valid JSON, so depth alone can be the reason for refusing
// it.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Whatever the bytes, parsing reports and never throws or runs out of stack.
TEST(JsonReaderParse, RefusesWhatNoContentIsAndSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"a hundred thousand deep array", nested(100'000), "nested deeper than"},
        {"deep objects", std::string(5000, '{'), "nested deeper than"},
        {"a number past a double", R"({"count": 1e999})", "number overflow"},
        {"a malformed text with a huge number", R"({"count": 1e999, )", "number overflow"},
        {"a negative huge number", "[-1e400]", "number overflow"},
        {"cut short", R"({"levels": [)", "at byte"},
        {"empty", "", "at byte"},
        {"not json", "coins = 40", "at byte"},
        {"bad UTF-8", "[\"\xff\xfe\"]", "at byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by the case before cannot satisfy the check.
        std::string problem;
        EXPECT_EQ(JsonReader::parse(c.text, problem), std::nullopt);
        EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}

TEST(JsonReaderParse, NestingWithinTheLimitAndBracketsInTextsAreFine) {
    std::string problem;
    EXPECT_TRUE(JsonReader::parse(nested(JsonReader::kMaxDepth), problem)) << problem;
    EXPECT_EQ(JsonReader::parse(nested(JsonReader::kMaxDepth + 1), problem), std::nullopt);
    // The escaped quote does not end the string, so the two brackets after it are still text and
    // must not count towards the nesting.
    const std::string brackets = R"({"text": ")" + std::string(1000, '[') + R"(\"]]"})";
    EXPECT_EQ(JsonReader::parse(brackets, problem), (nlohmann::json{{"text", std::string(1000, '[') + "\"]]"}}));
}

// Numbers are read within the range of the type asked for: no value reaches a cast that
// cannot hold it.
TEST(JsonReaderNumbers, AreReadWithinTheirTypesRange) {
    struct Case {
        const char* json;
        std::optional<int> integer;
        std::optional<float> number;
        const char* integerProblem;
    };
    // 1e10 fits a float but not an int, while 1.2e47 is past the largest float, about 3.4e38, and
    // fails for both.
    const Case cases[] = {
        {"3", 3, 3.0f, ""},
        {"-7", -7, -7.0f, ""},
        {"2147483647", 2147483647, 2147483647.0f, ""},
        {"1e10", std::nullopt, 1e10f, "out of range"},
        {"1.2e47", std::nullopt, std::nullopt, "out of range"},
        {"-2147483649", std::nullopt, -2147483649.0f, "out of range"},
        {"1.5", std::nullopt, 1.5f, "whole number"},
        {"\"3\"", std::nullopt, std::nullopt, "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const nlohmann::json object = nlohmann::json::parse(std::string(R"({"v": )") + c.json + "}");
        JsonReader ints;
        EXPECT_EQ(ints.integer(object, "", "v"), c.integer);
        // An empty expected part matches any message, so rows that succeed check the value alone.
        EXPECT_THAT(ints.problem(), HasSubstr(c.integerProblem));
        JsonReader floats;
        EXPECT_EQ(floats.number(object, "", "v"), c.number);
    }
    JsonReader bounded;
    // The arguments after the key are the fallback 1 and the bounds 0 and 100; -1 is present but
    // below the range, so the fallback must not hide it.
    EXPECT_EQ(bounded.integer(nlohmann::json{{"v", -1}}, "", "v", 1, 0, 100), std::nullopt);
    EXPECT_THAT(bounded.problem(), HasSubstr("out of range (0 to 100)"));
    // A missing key is no problem and gives the fallback, even in a reader that has already
    // recorded one.
    EXPECT_EQ(bounded.integer(nlohmann::json::object(), "", "v", 1, 0, 100), 1);
}

TEST(JsonReaderLog, NamesTheFileAndPlaceOfEveryProblem) {
    Log log;
    const test::LogCapture logged(log);
    JsonReader reader(log, "levels/levels.json");
    const nlohmann::json level = nlohmann::json::parse(R"({"animalsToKill": [{"count": 1e10}], "name": 3})");
    // Builds "levels[0].animalsToKill" step by step: a number adds an index in brackets, a name
    // adds a dot and the name.
    const std::string where = JsonReader::at(JsonReader::at("levels", 0), "animalsToKill");
    EXPECT_EQ(reader.integer(level["animalsToKill"][0], JsonReader::at(where, 0), "count", 1), std::nullopt);
    EXPECT_EQ(reader.string(level, "levels[0]", "name", ""), std::nullopt);
    EXPECT_THAT(logged.lines,
                ::testing::ElementsAre(
                    HasSubstr("levels/levels.json: levels[0].animalsToKill[0].count: 10000000000.0 is out of range"),
                    "levels/levels.json: levels[0].name: expected a string"));
    // Both problems were logged, but problem() keeps the first.
    EXPECT_EQ(reader.problem(),
              "levels[0].animalsToKill[0].count: 10000000000.0 is out of range (-2147483648 to 2147483647)");
}

TEST(JsonReaderExcerpt, QuotesAShortPartOfAnyValue) {
    std::string problem;
    const auto deep = JsonReader::parse(nested(JsonReader::kMaxDepth), problem);
    ASSERT_TRUE(deep);
    EXPECT_EQ(JsonReader::excerpt(*deep), "an array of 1");
    // The opening quote and 39 letters make 40 characters before the dots.
    EXPECT_EQ(JsonReader::excerpt(nlohmann::json(std::string(10'000, 'x'))), "\"" + std::string(39, 'x') + "...");
    EXPECT_EQ(JsonReader::excerpt(nlohmann::json("Zebar")), "\"Zebar\"");
    EXPECT_EQ(JsonReader::excerpt(nlohmann::json{{"a", 1}}), "an object of 1 members");
    // A lone 0xff byte is not valid UTF-8, and nlohmann's dump throws on that by default; an
    // excerpt must still come back, since it goes into error messages.
    EXPECT_THAT(JsonReader::excerpt(nlohmann::json("\xff")), Not(IsEmpty()));
}

} // namespace
} // namespace wr
