/*
 * Splits script lines into tokens and reads tokens as numbers, with tables of accepted and refused
 * input. The tokenizer marks whether a word was quoted, and the number parsers use that mark to
 * refuse quoted digits.
 */
#include "engine/script/ScriptLine.h"

#include <gtest/gtest.h>

#include <limits>

namespace wr {
namespace {

// Turns the tokens into plain strings for comparison. Quoted ones get their quotes back, so "3"
// and 3 stay different, and an error becomes a single marked word that cannot equal an ordinary
// result.
std::vector<std::string> words(std::string_view line) {
    std::string error;
    auto tokens = tokenizeScriptLine(line, error);
    std::vector<std::string> out;
    if (!tokens) return {"<error: " + error + ">"};
    for (auto& t : *tokens) out.push_back(t.quoted ? "\"" + t.text + "\"" : t.text);
    return out;
}

TEST(ScriptLine, SplitsWordsQuotesAndComments) {
    struct Case {
        std::string line;
        std::vector<std::string> expected;
    };
    // A '#' followed by a space starts a comment, while one joined to a word, as in #Quest/Title,
    // belongs to it. Escaped quotes come out without their backslashes, and an empty pair of
    // quotes is still a token.
    const Case cases[] = {
        {"wait 1.5", {"wait", "1.5"}},
        {"  frames   3  ", {"frames", "3"}},
        {"# a comment", {}},
        {"wait 2 # trailing comment", {"wait", "2"}},
        {"expect text #Quest/Title == \"Kill 3 lions\"", {"expect", "text", "#Quest/Title", "==", "\"Kill 3 lions\""}},
        {"prefs set Name str \"say \\\"hi\\\"\"", {"prefs", "set", "Name", "str", "\"say \"hi\"\""}},
        {"echo \"# not a comment\"", {"echo", "\"# not a comment\""}},
        {"prefs set K str \"\"", {"prefs", "set", "K", "str", "\"\""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.line), c.expected) << c.line;
}

TEST(ScriptLine, UnclosedQuoteIsAnError) {
    EXPECT_EQ(words("echo \"open"), std::vector<std::string>{"<error: unclosed quote>"});
}

TEST(ScriptLine, IntegersAreWholeBareWords) {
    struct Case {
        ScriptToken token;
        std::optional<int> expected;
    };
    // The rows include both ends of int and the first value past each, so overflow must be
    // refused, not wrapped. Leading zeros stay decimal: 007 is 7.
    const Case cases[] = {
        {{"0"}, 0},
        {{"42"}, 42},
        {{"-7"}, -7},
        {{"007"}, 7},
        {{"2147483647"}, std::numeric_limits<int>::max()},
        {{"-2147483648"}, std::numeric_limits<int>::min()},
        {{"2147483648"}, std::nullopt},
        {{"-2147483649"}, std::nullopt},
        {{"42", true}, std::nullopt},
        {{""}, std::nullopt},
        {{"+3"}, std::nullopt},
        {{" 3"}, std::nullopt},
        {{"3 "}, std::nullopt},
        {{"3x"}, std::nullopt},
        {{"1.5"}, std::nullopt},
        {{"1e3"}, std::nullopt},
        {{"0x10"}, std::nullopt},
        {{"-"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseScriptInt(c.token), c.expected) << c.token.text;
}

TEST(ScriptLine, NumbersAreWholeFiniteBareWords) {
    struct Case {
        ScriptToken token;
        std::optional<double> expected;
    };
    // 1e39 is too large for a float but must be kept as a double, while 1e400 exceeds a double and
    // is refused rather than read as infinity.
    const Case cases[] = {
        {{"0"}, 0.0},
        {{"1.5"}, 1.5},
        {{"-0.25"}, -0.25},
        {{".5"}, 0.5},
        {{"3"}, 3.0},
        {{"1e3"}, 1000.0},
        {{"2.5E-1"}, 0.25},
        {{"1e39"}, 1e39},
        {{"1.5", true}, std::nullopt},
        {{""}, std::nullopt},
        {{"+1.5"}, std::nullopt},
        {{"1.5s"}, std::nullopt},
        {{"1.5 "}, std::nullopt},
        {{"1,5"}, std::nullopt},
        {{"0x1p3"}, std::nullopt},
        {{"inf"}, std::nullopt},
        {{"-inf"}, std::nullopt},
        {{"nan"}, std::nullopt},
        {{"1e400"}, std::nullopt},
        {{"."}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseScriptNumber(c.token), c.expected) << c.token.text;
}

} // namespace
} // namespace wr
