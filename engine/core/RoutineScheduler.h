#pragma once

#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TimerQueue.h"

#include <cstdint>
#include <vector>

namespace wr {

class Component;
class Time;

// Owns every running routine of a world and resumes those that are due. Routines wait in
// one of three queues (scaled, real, next frame); stopping one bumps its slot's generation,
// so the queue entries it leaves behind are skipped without a search.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. The handle is empty if it finished at once.
    // `ownerSlots` is the owner's list of its routines, kept here for it.
    RoutineHandle start(Routine routine, Component& owner, std::vector<std::uint32_t>& ownerSlots);
    void stop(RoutineHandle handle);
    void stopAll(const std::vector<std::uint32_t>& ownerSlots);
    bool isRunning(RoutineHandle handle) const;

    // The routine phase of a frame.
    void resumeDue();

    std::size_t runningCount() const { return slots_.size() - freeSlots_.size(); }
    std::size_t waitingCount() const { return scaled_.size() + real_.size() + nextFrame_.size(); }

    void waitScaled(Routine::Handle h, Ticks duration);
    void waitReal(Routine::Handle h, Ticks duration);
    void waitFrame(Routine::Handle h);

private:
    struct Slot {
        Routine::Handle top;
        Component* owner = nullptr;
        std::vector<std::uint32_t>* ownerSlots = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t ownerIndex = 0; // position in the owner's list of routines
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
        std::coroutine_handle<> handle;
    };

    void resume(const Waiter& waiter);
    void finish(std::uint32_t slot);
    void release(std::uint32_t slot);
    Waiter waiterFor(Routine::Handle h) const;

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    TimerQueue<Waiter> scaled_;
    TimerQueue<Waiter> real_;
    TimerQueue<Waiter> nextFrame_;
};

} // namespace wr
