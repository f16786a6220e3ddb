#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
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

// The frames `wait SECONDS` runs at a step of `frameSeconds`, rounded; the failure message
// instead when the token is no number of seconds, 0 or more, or asks for more frames than
// a run can count.
std::optional<long> scriptWaitFrames(std::span<const ScriptToken> args, double frameSeconds, std::string& problem);

// Scripts are small: a bigger file is a mistake (or /dev/zero), not a scenario.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

// A script file's text without the UTF-8 byte-order mark some editors put first. Only a
// regular file of at most kMaxScriptBytes is read; nullopt with the reason in `problem`.
std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& problem);

// Text from a script or a token as it is safe to show on a terminal: control bytes and
// escape sequences as \xNN, \t, \n, and at most `limit` bytes of it, then "...".
std::string printableScriptText(std::string_view text, std::size_t limit = 200);

} // namespace wr
