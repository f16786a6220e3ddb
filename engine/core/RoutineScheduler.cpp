/*
 * Runs routines by keeping each started one in a slot and parking its coroutine handle in one of
 * three queues: next frame, scaled time or real time. `start` runs the first step, a wait queues a
 * `Waiter`, and `resumeDue` picks it up again through `resume`. Slots are reused, so handles and
 * waiters carry a generation that goes stale on release. The owner's list of slot indices is
 * edited in step with the slots and must outlive them.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <cassert>

namespace wr {

namespace detail {
void waitScaled(Routine::Handle h, Ticks duration) { h.promise().scheduler->waitScaled(h, duration); }
void waitReal(Routine::Handle h, Ticks duration) { h.promise().scheduler->waitReal(h, duration); }
void waitFrame(Routine::Handle h) { h.promise().scheduler->waitFrame(h); }
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_)
        if (slot.live && slot.top) slot.top.destroy();
}

// Takes over the coroutine frame and runs it at once, up to its first wait, before returning.
RoutineHandle RoutineScheduler::start(Routine routine, Component& owner, std::vector<std::uint32_t>& ownerSlots) {
    Routine::Handle top = routine.release();
    if (!top) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.top = top;
    slot.owner = &owner;
    slot.ownerSlots = &ownerSlots;
    slot.live = true;
    slot.stopRequested = false;
    // The position in the owner's list is kept so that `release` can remove the entry without a
    // search.
    slot.ownerIndex = static_cast<std::uint32_t>(ownerSlots.size());
    ownerSlots.push_back(index);
    top.promise().scheduler = this;
    top.promise().slot = index;

    // Copied out before the first step, which may free this slot or grow the table and leave
    // `slot` dangling.
    const RoutineHandle handle{index, slot.generation};
    resume({index, slot.generation, top});
    // A routine that ended within its first step gives back an empty handle.
    return isRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    return handle && handle.slot < slots_.size() && slots_[handle.slot].live &&
           slots_[handle.slot].generation == handle.generation;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!isRunning(handle)) return;
    Slot& slot = slots_[handle.slot];
    // A routine that stops itself is ended when it next suspends, not under its own feet.
    if (slot.running)
        slot.stopRequested = true;
    else
        release(handle.slot);
}

void RoutineScheduler::stopAll(const std::vector<std::uint32_t>& ownerSlots) {
    if (ownerSlots.empty()) return;
    // Copy: release() edits the owner's list, which is what ownerSlots refers to.
    const std::vector<std::uint32_t> owned = ownerSlots; // NOLINT(performance-unnecessary-copy-initialization)
    for (std::uint32_t index : owned) stop({index, slots_[index].generation});
}

void RoutineScheduler::waitScaled(Routine::Handle h, Ticks duration) {
    // A negative duration counts as zero, so the due time never lies in the past.
    scaled_.push(time_.scaledNow() + (duration > 0 ? duration : 0), time_.timerFrame(), waiterFor(h));
}

void RoutineScheduler::waitReal(Routine::Handle h, Ticks duration) {
    real_.push(time_.realNow() + (duration > 0 ? duration : 0), time_.timerFrame(), waiterFor(h));
}

void RoutineScheduler::waitFrame(Routine::Handle h) { nextFrame_.push(0, time_.timerFrame(), waiterFor(h)); }

RoutineScheduler::Waiter RoutineScheduler::waiterFor(Routine::Handle h) const {
    // An awaited routine has its parent's slot number, so a nested wait is tied to the outermost
    // routine's slot while `h` remains the inner coroutine to resume.
    const std::uint32_t index = h.promise().slot;
    return {index, slots_[index].generation, h};
}

void RoutineScheduler::resumeDue() {
    const std::int64_t frame = time_.frameCount();
    auto run = [this](Waiter& waiter, Ticks) { resume(waiter); };
    nextFrame_.popDue(0, frame, run);
    scaled_.popDue(time_.scaledNow(), frame, run);
    real_.popDue(time_.realNow(), frame, run);
}

void RoutineScheduler::resume(const Waiter& waiter) {
    if (waiter.slot >= slots_.size()) return;
    Slot& slot = slots_[waiter.slot];
    // If slot 3 was stopped at generation 1, it is now at 2 and a queued waiter with 1 is dropped
    // here. Its coroutine frame is already destroyed, so the handle must not be touched.
    if (!slot.live || slot.generation != waiter.generation) return; // stopped since it began waiting
    slot.running = true;
    waiter.handle.resume();
    Slot& after = slots_[waiter.slot]; // start() inside the routine may have grown the table
    after.running = false;
    // Tests the outermost coroutine, not the one just resumed: an inner routine that finishes
    // passes control to its parent, and the slot stays in use until the parent ends.
    if (after.top.done() || after.stopRequested) finish(waiter.slot);
}

void RoutineScheduler::finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    // The error lives in the coroutine's promise and the owner in the slot, so both are read
    // before `release` clears them. An inner routine's exception gets here only if the routine
    // awaiting it lets it through.
    if (slot.top.done() && slot.top.promise().error)
        log_.write(fmt::format("Routine of {} on {} stopped by an exception: {}", slot.owner->typeName(),
                               slot.owner->gameObject().path(), describeException(slot.top.promise().error)));
    release(index);
}

void RoutineScheduler::release(std::uint32_t index) {
    Slot& slot = slots_[index];
    assert(slot.live);
    Routine::Handle top = slot.top;

    auto& list = *slot.ownerSlots;
    const std::uint32_t pos = slot.ownerIndex;
    // Fills the gap with the last entry: removing 7 from [4, 7, 9] gives [4, 9], and slot 9 must
    // then record position 1. For the last entry itself this changes nothing before the pop.
    list[pos] = list.back();
    slots_[list[pos]].ownerIndex = pos;
    list.pop_back();

    slot.live = false;
    slot.top = {};
    slot.owner = nullptr;
    slot.ownerSlots = nullptr;
    // Makes outstanding handles and queued waiters for this slot stale. Zero is skipped on
    // wraparound because it marks an empty `RoutineHandle`.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
    // Destroyed last: the frame's locals may start or stop other routines as they go.
    top.destroy();
}

} // namespace wr
