/*
 * Stores each line the log announces through messageReceived and counts matches over the stored
 * lines.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace wr::test {

// The callback keeps `this`, so the object can't be copied. `lines` is declared before
// connection_, so it exists before connecting and outlives the connection.
LogCapture::LogCapture(Log& log)
    : connection_(log.messageReceived.connect([this](const std::string& line) { lines.push_back(line); })) {}

LogCapture::LogCapture(World& world) : LogCapture(world.log()) {}

int LogCapture::countExactly(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int LogCapture::countContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

} // namespace wr::test
