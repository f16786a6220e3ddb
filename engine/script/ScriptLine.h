#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

// A token of a script line: a bare word or a "quoted text" (with \" and \\ escapes).
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

struct ScriptLine {
    int number = 0;
    std::vector<ScriptToken> tokens;
};

// Splits a line into tokens; a # outside quotes starts a comment. Empty on an unclosed
// quote, with the reason in `error`.
std::optional<std::vector<ScriptToken>> tokenizeScriptLine(std::string_view line, std::string& error);

} // namespace wr
