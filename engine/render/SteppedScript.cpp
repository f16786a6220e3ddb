/*
 * Plays a script a line at a time on a shared runner, pausing wherever frames of world time are
 * owed. The constructor registers `wait` and `frames` as commands that merely add to a counter;
 * step() runs lines until that counter is above zero or the lines end, then hands out one frame
 * per call. Loading resets the position, the counter and the failure, so one object can play
 * several scripts in turn.
 */
#include "engine/render/SteppedScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace wr {

namespace {

template <typename T>
std::optional<T> number(const ScriptToken& t) {
    T v = 0;
    if (t.quoted) return std::nullopt;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // The whole token must be consumed, so "12x" is refused, and so is "2.5" when T is long.
    // from_chars accepts "inf" and "nan" for a double, hence the finiteness test.
    if (ec != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(static_cast<double>(v))) return std::nullopt;
    return v;
}

} // namespace

SteppedScript::SteppedScript(ScriptRunner& runner, double frameSeconds) : runner_(runner), frameSeconds_(frameSeconds) {
    // The command captures `this`, so the object must stay alive and at the same address while the
    // runner can still run it.
    runner_.addCommand("wait", [this](ScriptRunner&, std::span<const ScriptToken> a) -> std::string {
        const auto seconds = a.size() == 1 ? number<double>(a[0]) : std::nullopt;
        if (!seconds || *seconds < 0) return "usage: wait SECONDS (a number of seconds, 0 or more)";
        // Rounds to the nearest frame. With frames of 0.02 s, `wait 1` owes 50 frames, while `wait
        // 0.005` owes none and the next line runs in the same step.
        return scheduleFrames(std::lround(*seconds / frameSeconds_));
    });
    runner_.addCommand("frames", [this](ScriptRunner&, std::span<const ScriptToken> a) -> std::string {
        const auto n = a.size() == 1 ? number<long>(a[0]) : std::nullopt;
        if (!n || *n < 0) return "usage: frames N (a whole number, 0 or more)";
        return scheduleFrames(*n);
    });
}

std::string SteppedScript::scheduleFrames(long frames) {
    pendingFrames_ += frames;
    return {};
}

bool SteppedScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        failure_ = ScriptFailure{file.string(), 0, "", "cannot read the script file"};
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str(), file.string());
    return true;
}

void SteppedScript::loadText(std::string_view text, std::string fileName) {
    fileName_ = std::move(fileName);
    lines_.clear();
    next_ = 0;
    pendingFrames_ = 0;
    failure_.reset();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        // Empty lines are kept so that an index plus one is the line number in the file; "a\n"
        // gives "a" and an empty second line.
        lines_.emplace_back(text.substr(pos, end - pos));
        if (end == text.size()) break;
        pos = end + 1;
    }
}

SteppedScript::Step SteppedScript::step() {
    if (failure_) return Step::Failed;
    while (pendingFrames_ == 0 && next_ < lines_.size()) {
        const std::size_t index = next_++;
        if (!runner_.runText(lines_[index], fileName_)) {
            // The runner counts lines within the text it was given: one.
            failure_ = *runner_.failure();
            failure_->line = static_cast<int>(index + 1);
            return Step::Failed;
        }
    }
    // The call that runs the line also gives its first frame: `frames 3` makes that call and the
    // next two return Frame, and the one after goes on with the script.
    if (pendingFrames_ > 0) {
        --pendingFrames_;
        return Step::Frame;
    }
    return Step::Finished;
}

} // namespace wr
