#pragma once

#include <string>

namespace wr {

// The kind of an authored field that holds a language-table key rather than words shown
// as they are: the game controller's roaming- and free-mode objective and help fields, a
// level's objective and gameplay-help fields, a destination's help field, a help lesson's
// key and an attack help's key. It is a plain string, so records declared with
// std::string fields take it unchanged; what the kind buys is the table check, which reads
// every such field of the packaged levels and fails when a language lacks the key.
using LocalizedKey = std::string;

} // namespace wr
