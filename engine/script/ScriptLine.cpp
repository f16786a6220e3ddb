/*
 * Turns the text of a script into tokens, numbers, frame counts and printable text. The functions
 * keep no state between calls: a failure is an empty optional, with a reason in the caller's
 * string where the function takes one. The quoted flag set by the tokenizer carries through, since
 * the number parsers refuse a quoted token before reading it.
 */
#include "engine/script/ScriptLine.h"

#include "engine/res/FileRead.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace wr {

// `expect log "a \"b\"" # done` gives the bare words expect and log and the quoted text a "b". A
// blank line or a pure comment gives an empty list, which is not an error.
std::optional<std::vector<ScriptToken>> tokenizeScriptLine(std::string_view line, std::string& error) {
    std::vector<ScriptToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The cast matters: isspace is undefined for negative values, which UTF-8 bytes become
        // where char is signed.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A comment starts a line, or is a lone # before a space; "#Type" is a selector.
        const bool loneHash = i + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]));
        // `#Door` at the start of a line is a comment, but in `dump where #Door` it stays a token.
        if (c == '#' && (tokens.empty() || loneHash)) break;
        if (c == '"') {
            ScriptToken token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                // The byte after a backslash is taken as it is, so \n yields the letter n. A
                // backslash that ends the line has nothing to escape and leaves the quote
                // unclosed.
                if (d == '\\' && i < line.size()) {
                    token.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += d;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
            tokens.push_back(std::move(token));
            continue;
        }
        // A bare word runs to the next space, so a quote inside it is an ordinary character.
        ScriptToken token;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) token.text += line[i++];
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::optional<int> parseScriptInt(const ScriptToken& token) {
    if (token.quoted) return std::nullopt;
    int v = 0;
    const auto& t = token.text;
    // The end check refuses "3x", where parsing stops early; the error code refuses 2147483648,
    // which does not fit an int.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> parseScriptNumber(const ScriptToken& token) {
    if (token.quoted) return std::nullopt;
    double v = 0;
    const auto& t = token.text;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars accepts inf and nan, so they are turned away here.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long> scriptWaitFrames(std::span<const ScriptToken> args, double frameSeconds, std::string& problem) {
    const auto seconds = args.size() == 1 ? parseScriptNumber(args[0]) : std::nullopt;
    if (!seconds || *seconds < 0) {
        problem = "usage: wait SECONDS (a number of seconds, 0 or more)";
        return std::nullopt;
    }
    const double frames = std::round(*seconds / frameSeconds);
    constexpr int kMost = std::numeric_limits<int>::max();
    // Written as a negation so that NaN, such as 0 seconds over a step of 0, is refused too. The
    // bound also keeps the cast below within range.
    if (!(frames <= kMost)) {
        problem = fmt::format("wait {} is more frames than a run counts (at most {:g} seconds)",
                              printableScriptText(args[0].text, 40), kMost * frameSeconds);
        return std::nullopt;
    }
    return static_cast<long>(frames);
}

std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& problem) {
    auto text = readRegularFile(file, kMaxScriptBytes, problem);
    // Left in place, the three bytes would become part of the script's first word.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::string printableScriptText(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters in the test against 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
                 static_cast<unsigned char>(text[i + 1]) >= 0x80)
            // A control of the upper half (CSI among them), as UTF-8.
            out += fmt::format("\\xc2\\x{:02x}", static_cast<unsigned char>(text[++i]));
        else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace wr
