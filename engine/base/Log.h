#pragma once

#include "engine/base/Event.h"

#include <string>
#include <string_view>

namespace wr {

// The engine's log: plain lines, raised as an event to whoever listens (the console,
// stdout, a log file, the headless runner's expectations).
class Log {
public:
    void write(std::string_view line);

    Event<const std::string&> messageReceived;
};

} // namespace wr
