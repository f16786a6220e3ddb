// The script tokenizer on any line: it never fails but with its own error, and quoting the
// tokens it gives and splitting that again gives the same texts back.
#include "engine/script/ScriptLine.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto tokens = wr::tokenizeScriptLine(wr::fuzz::bytes(data, size), error);
    if (!tokens) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string line;
    for (const wr::ScriptToken& token : *tokens) {
        line += quoted(token.text) + " ";
        (void)wr::parseScriptInt(token);
        (void)wr::parseScriptNumber(token);
        (void)wr::printableScriptText(token.text);
    }
    const auto again = wr::tokenizeScriptLine(line, error);
    if (!again || again->size() != tokens->size()) std::abort();
    for (std::size_t i = 0; i < tokens->size(); ++i)
        if ((*again)[i].text != (*tokens)[i].text || !(*again)[i].quoted) std::abort();
    return 0;
}
