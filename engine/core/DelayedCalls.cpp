/*
 * Calls a component's argument-free operations by name at a later scaled time, once or at a fixed
 * rate. Scheduling files a call under an id in three places: calls_ holds its details, the
 * component's pending list marks it as its own, and queue_ holds its due time. Cancelling removes
 * the id from the first two only; fireDue later pops the queue entry and drops it because calls_
 * no longer knows the id.
 */
#include "engine/core/DelayedCalls.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace wr {

void DelayedCalls::schedule(Component& target, std::vector<std::uint64_t>& pending, std::string_view operation,
                            float delay, float rate, bool repeating) {
    const Operation* op = target.type().find(operation);
    if (!op) {
        log_.write(fmt::format("Delayed call of {}.{} on {}: no such operation", target.type().name(), operation,
                               target.gameObject().path()));
        return;
    }
    if (!op->parameters.empty()) {
        log_.write(fmt::format("Delayed call of {}.{} on {}: only operations without arguments can be delayed",
                               target.type().name(), operation, target.gameObject().path()));
        return;
    }
    // 0 marks a call that fires once; fireDue reschedules only rates above it.
    Ticks rateTicks = 0;
    if (repeating) {
        rateTicks = toTicks(rate);
        if (rateTicks <= 0) {
            log_.write(fmt::format("Repeating call of {}.{} on {}: rate must be above 0, calling once",
                                   target.type().name(), operation, target.gameObject().path()));
            rateTicks = 0;
        }
    }
    const std::uint64_t id = nextId_++;
    calls_.emplace(id, Call{Ref<Component>(&target), &pending, op, rateTicks});
    pending.push_back(id);
    // A negative delay counts as 0.
    const Ticks wait = toTicks(delay);
    queue_.push(time_.scaledNow() + (wait > 0 ? wait : 0), time_.timerFrame(), id);
}

void DelayedCalls::cancel(std::vector<std::uint64_t>& pending, std::string_view operation) {
    std::erase_if(pending, [&](std::uint64_t id) {
        auto it = calls_.find(id);
        if (it == calls_.end() || it->second.operation->name != operation) return false;
        calls_.erase(it);
        return true;
    });
}

void DelayedCalls::cancelAll(std::vector<std::uint64_t>& pending) {
    for (std::uint64_t id : pending) calls_.erase(id);
    pending.clear();
}

bool DelayedCalls::isPending(const std::vector<std::uint64_t>& pending, std::string_view operation) const {
    return std::any_of(pending.begin(), pending.end(), [&](std::uint64_t id) {
        auto it = calls_.find(id);
        return it != calls_.end() && it->second.operation->name == operation;
    });
}

void DelayedCalls::fireDue() {
    queue_.popDue(time_.scaledNow(), time_.frameCount(), [this](std::uint64_t id, Ticks due) {
        auto it = calls_.find(id);
        if (it == calls_.end()) return; // cancelled
        Component* target = it->second.target.get();
        // The pending list is part of the component, so once the target is gone only the entry in
        // calls_ is erased.
        if (!target) {
            calls_.erase(it);
            return;
        }
        // Copied out now, because the call may cancel itself and erase the entry behind `it`.
        const Operation* op = it->second.operation;
        const Ticks rate = it->second.rate;
        // Reschedule before the call, so the call can cancel its own repetition. A
        // repetition that falls due within this frame again fires in it too, so a rate
        // shorter than a frame keeps its count: 500 calls 0.002 s apart take one second.
        if (rate > 0) {
            // Counted from the due time, not from now, so late frames cause no drift. With now at
            // 1.000 s, a call due at 0.990 s with a rate of 0.004 s fires again for 0.994 and
            // 0.998 in this pass, while 1.002 waits for a later frame.
            const Ticks next = due + rate;
            const bool dueAgainNow = next <= time_.scaledNow();
            queue_.push(next, dueAgainNow ? time_.frameCount() - 1 : time_.frameCount(), id);
        } else {
            // Removed before the call, so inside it this call no longer counts as pending and the
            // operation can schedule itself anew.
            std::erase(*it->second.pending, id);
            calls_.erase(it);
        }
        // A failed result or an exception is logged here, so one bad call does not keep the other
        // due calls from running.
        try {
            if (auto done = op->call(*target, {}); !done)
                log_.write(fmt::format("Delayed call of {}.{} on {}: {}", target->typeName(), op->name,
                                       target->gameObject().path(), done.error()));
        } catch (...) {
            log_.write(fmt::format("Exception in delayed call {}.{} on {}: {}", target->typeName(), op->name,
                                   target->gameObject().path(), describeCurrentException()));
        }
    });
}

} // namespace wr
