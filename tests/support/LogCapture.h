#pragma once

#include "engine/base/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace wr {
class Log;
class World;
} // namespace wr

namespace wr::test {

// Every line a log writes while this lives, for the test to read.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    explicit LogCapture(World& world);
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines are exactly `line`.
    int countExactly(std::string_view line) const;
    // How many lines hold `part` anywhere.
    int countContaining(std::string_view part) const;
    bool contains(std::string_view part) const { return countContaining(part) > 0; }
    void clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    Connection connection_;
};

} // namespace wr::test
