#pragma once

#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wr {

// Entries due at a tick, popped in due order (ties in the order they were added). The
// cost of a frame grows with the number that are due, not the number waiting. An entry
// never comes due in the frame that added it, so a zero wait still yields for a frame.
template <typename Payload>
class TimerQueue {
public:
    void push(Ticks due, std::int64_t frame, Payload payload) {
        heap_.push_back({due, nextSeq_++, frame, std::move(payload)});
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }

    // Calls fn(payload) for each entry due at `now` that was added before `frame`. fn may
    // push new entries; they wait for a later frame.
    template <typename Fn>
    void popDue(Ticks now, std::int64_t frame, Fn&& fn) {
        while (!heap_.empty()) {
            const Entry& top = heap_.front();
            if (top.due > now || top.frame >= frame) break;
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            Entry entry = std::move(heap_.back());
            heap_.pop_back();
            fn(entry.payload, entry.due);
        }
    }

    std::size_t size() const { return heap_.size(); }
    void clear() { heap_.clear(); }
    void reserve(std::size_t n) { heap_.reserve(n); }

private:
    struct Entry {
        Ticks due;
        std::uint64_t seq;
        std::int64_t frame;
        Payload payload;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    std::vector<Entry> heap_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace wr
