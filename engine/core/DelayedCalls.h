#pragma once

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TimerQueue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wr {

class Component;
class Time;
class Operation;

// Delayed calls of bound operations by name, once or repeating, in scaled time. The
// operation is resolved when the call is scheduled, so firing costs no lookup by name.
class DelayedCalls {
public:
    DelayedCalls(const Time& time, Log& log) : time_(time), log_(log) {}

    // `pending` is the target's list of its calls, kept here for it.
    void schedule(Component& target, std::vector<std::uint64_t>& pending, std::string_view operation, float delay,
                  float rate, bool repeating);
    void cancel(std::vector<std::uint64_t>& pending, std::string_view operation);
    void cancelAll(std::vector<std::uint64_t>& pending);
    bool isPending(const std::vector<std::uint64_t>& pending, std::string_view operation) const;

    void fireDue();
    std::size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> target;
        std::vector<std::uint64_t>* pending; // the target's list; read only while the target lives
        const Operation* operation;
        Ticks rate; // 0: once
    };

    const Time& time_;
    Log& log_;
    TimerQueue<std::uint64_t> queue_;
    std::unordered_map<std::uint64_t, Call> calls_;
    std::uint64_t nextId_ = 1;
};

} // namespace wr
