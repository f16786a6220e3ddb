/*
 * Contacts sit in a pool whose freed entries are reused, so an entry number holds until its
 * contact is removed. add() and remove() keep the pool, free list, both slots' lists and live
 * count in step. reserveSlots() must cover a slot before other calls name it, since lookups are
 * unchecked.
 */
#include "engine/physics/ContactTable.h"

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace wr {

std::uint64_t ContactTable::keyOf(std::uint32_t idA, std::uint32_t idB) {
    if (idA > idB) std::swap(idA, idB);
    // Ids 7 and 3 give 3 << 32 | 7 in either order.
    return std::uint64_t{idA} << 32 | idB;
}

void ContactTable::reserveSlots(std::size_t count) {
    if (bySlot_.size() < count) bySlot_.resize(count);
}

std::optional<std::uint32_t> ContactTable::find(std::uint64_t key, std::uint32_t slotA, std::uint32_t slotB) const {
    const auto& list = bySlot_[slotA].size() <= bySlot_[slotB].size() ? bySlot_[slotA] : bySlot_[slotB];
    for (const std::uint32_t entry : list)
        if (entries_[entry].key == key) return entry;
    return std::nullopt;
}

// Doesn't look for a duplicate key; callers use find() first.
void ContactTable::add(Contact contact) {
    assert(contact.key != 0 && contact.slotA != contact.slotB);
    std::uint32_t entry = 0;
    if (!free_.empty()) {
        entry = free_.back();
        free_.pop_back();
    } else {
        entry = static_cast<std::uint32_t>(entries_.size());
        // May move the pool, invalidating references from at().
        entries_.emplace_back();
    }
    bySlot_[contact.slotA].push_back(entry);
    bySlot_[contact.slotB].push_back(entry);
    entries_[entry] = std::move(contact);
    ++live_;
}

ContactTable::Contact ContactTable::remove(std::uint32_t entry) {
    // Clearing the entry zeroes its key and drops its collider refs, so the slots are read from
    // the copy.
    Contact gone = std::exchange(entries_[entry], {});
    assert(gone.key != 0);
    unlist(gone.slotA, entry);
    unlist(gone.slotB, entry);
    free_.push_back(entry);
    --live_;
    return gone;
}

// Fills the gap with the last element: dropping 4 from [4, 9, 6] leaves [6, 9]. Copy what of()
// returns before removing entries in a loop.
void ContactTable::unlist(std::uint32_t slot, std::uint32_t entry) {
    auto& list = bySlot_[slot];
    const auto at = std::find(list.begin(), list.end(), entry);
    assert(at != list.end());
    *at = list.back();
    list.pop_back();
}

} // namespace wr
