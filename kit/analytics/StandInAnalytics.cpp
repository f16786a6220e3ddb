/*
 * Turns progression events into JSON text and appends them to a data file, one per line. Until
 * initialise() is called the finished lines wait in memory; that call writes them out oldest
 * first, and later events go straight to the file.
 */
#include "kit/analytics/StandInAnalytics.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/net/DataFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace wr {

StandInAnalytics::StandInAnalytics(World& world) : world_(world) {}

std::string_view StandInAnalytics::toString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        break;
    }
    return "fail";
}

void StandInAnalytics::initialise() {
    if (initialised_) return;
    initialised_ = true;
    world_.log().write("Analytics: initialised");
    for (const std::string& line : waiting_) record(line);
    waiting_.clear();
}

void StandInAnalytics::addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           std::string_view progression02) {
    // Texts carry a player's saved values; dump() escapes whatever they hold, and replaces
    // bytes that are not UTF-8 rather than throwing.
    const nlohmann::json event = {{"event", "progression"},
                                  {"status", toString(status)},
                                  {"progression01", progression01},
                                  {"progression02", progression02}};
    // An indent of -1 keeps the event on one line, which the file's format depends on; line breaks
    // inside a text come out escaped. A start of "level" "3" gives
    // {"event":"progression","progression01":"level","progression02":"3","status":"start"}, as the
    // library sorts keys.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    world_.log().write(fmt::format("Analytics: progression {} {} {}", toString(status), progression01, progression02));
    if (initialised_)
        record(line);
    else
        waiting_.push_back(std::move(line));
}

void StandInAnalytics::record(const std::string& line) {
    // A failed append is only logged: the line is not queued again.
    if (!world_.module<DataFiles>().append(kEventsFile, line + "\n"))
        world_.log().write("Analytics: the event could not be kept");
}

} // namespace wr
