#pragma once

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace wr {

class World;

// The components of one type that are enabled on an active object, kept by the components
// themselves (they join in onEnable and leave in onDisable), so the front end reads them
// each frame without walking the object tree. Reached as world.module<EnabledSet<T>>().
// Order is the order they joined, except that a leaving member's place is taken by the
// last one.
template <typename T>
class EnabledSet final : public WorldModule {
public:
    explicit EnabledSet(World&) {}

    void join(T& member) {
        // A member torn down without leaving may have left its address behind.
        if (const auto it = at_.find(&member); it != at_.end()) {
            members_[it->second].reset(&member);
            return;
        }
        at_.emplace(&member, members_.size());
        members_.emplace_back(&member);
    }
    void leave(T& member) {
        const auto it = at_.find(&member);
        if (it == at_.end()) return;
        const std::size_t i = it->second;
        at_.erase(it);
        if (i + 1 != members_.size()) {
            members_[i] = members_.back();
            at_[members_[i].rawUnchecked()] = i;
        }
        members_.pop_back();
    }
    // Calls `visit` with every live member; one torn down without leaving is skipped.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (const Ref<T>& ref : members_)
            if (T* member = ref.get()) visit(*member);
    }
    std::size_t size() const { return members_.size(); }

private:
    std::vector<Ref<T>> members_;
    std::unordered_map<const T*, std::size_t> at_;
};

} // namespace wr
