#include "engine/script/ScriptLine.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace wr {

std::optional<std::vector<ScriptToken>> tokenizeScriptLine(std::string_view line, std::string& error) {
    std::vector<ScriptToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A comment starts a line, or is a lone # before a space; "#Type" is a selector.
        const bool loneHash = i + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]));
        if (c == '#' && (tokens.empty() || loneHash)) break;
        if (c == '"') {
            ScriptToken token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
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
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> parseScriptNumber(const ScriptToken& token) {
    if (token.quoted) return std::nullopt;
    double v = 0;
    const auto& t = token.text;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace wr
