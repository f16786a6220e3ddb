#pragma once

#include "engine/script/ScriptRunner.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wr {

// Plays a scenario script so that it can be watched: the lines between two waits run at
// once, as in a headless run, and each frame of world time that `wait` or `frames` asks
// for is handed to the front end to advance and draw. It takes over those two commands of
// the runner; every other command runs as the runner has it.
class SteppedScript {
public:
    enum class Step { Frame, Finished, Failed };

    SteppedScript(ScriptRunner& runner, double frameSeconds);

    // False when the file cannot be read; failure() says so.
    bool load(const std::filesystem::path& file);
    void loadText(std::string_view text, std::string fileName);

    // Once per front-end frame: Frame when the world should now advance one frame of the
    // step; Finished once every line has run; Failed at the first failing line, and from
    // then on.
    Step step();
    const std::optional<ScriptFailure>& failure() const { return failure_; }

private:
    std::string scheduleFrames(long frames);

    ScriptRunner& runner_;
    double frameSeconds_;
    std::string fileName_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    long pendingFrames_ = 0;
    std::optional<ScriptFailure> failure_;
};

} // namespace wr
