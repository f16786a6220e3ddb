#include "engine/script/ScriptLine.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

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

} // namespace
} // namespace wr
