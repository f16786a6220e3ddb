/*
 * Hands each log line to the listeners as a std::string.
 */
#include "engine/base/Log.h"

namespace wr {

void Log::write(std::string_view line) {
    const std::string text(line);
    messageReceived(text);
}

} // namespace wr
