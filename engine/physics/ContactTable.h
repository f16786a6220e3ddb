#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wr {

class Collider;

// The pairs of colliders touching now, each listed under both of its colliders' slots, so
// that whoever moved finds its own touches without a walk over everyone's. A scene's
// standing touches (zones overlapping zones, animals resting in water) cost nothing while
// neither side moves.
class ContactTable {
public:
    struct Contact {
        std::uint64_t key = 0; // the two registration ids, lower first; 0: a free entry
        Ref<Collider> a, b;    // a has the lower id
        // Theirs while the contact lasts: it ends when either collider leaves its slot.
        std::uint32_t slotA = 0, slotB = 0;
    };

    static std::uint64_t keyOf(std::uint32_t idA, std::uint32_t idB);

    // Makes room for touches of slots below `count`.
    void reserveSlots(std::size_t count);
    std::size_t size() const { return live_; }

    // The contact's entry, looked for among the touches of whichever slot has fewer.
    std::optional<std::uint32_t> find(std::uint64_t key, std::uint32_t slotA, std::uint32_t slotB) const;
    const Contact& at(std::uint32_t entry) const { return entries_[entry]; }
    // The entries of the contacts this slot is in, in no particular order.
    std::span<const std::uint32_t> of(std::uint32_t slot) const { return bySlot_[slot]; }

    void add(Contact contact);
    // Takes the contact out and hands it back.
    Contact remove(std::uint32_t entry);

private:
    void unlist(std::uint32_t slot, std::uint32_t entry);

    std::vector<Contact> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::vector<std::uint32_t>> bySlot_;
    std::size_t live_ = 0;
};

} // namespace wr
