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

// The number a bare word spells, all of it: "3" or "-1.5", not "3x", "+3" or "\"3\"". A
// quoted token is text even when it looks numeric, and inf or nan never reach a command.
std::optional<int> parseScriptInt(const ScriptToken& token);
std::optional<double> parseScriptNumber(const ScriptToken& token);

} // namespace wr
