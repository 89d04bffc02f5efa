#include "engine/Tracked.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Tracked* object;
    uint32_t generation;
    uint32_t nextFree;  // while free: the next free slot, 0 for none
};
struct Table {
    std::vector<Slot> slots{Slot{nullptr, 0, 0}};
    uint32_t firstFree = 0;
};
// Never destroyed: objects with static storage may end after it would.
Table& table() {
    static Table* t = new Table;
    return *t;
}
}  // namespace

Tracked::Tracked() {
    Table& t = table();
    if (t.firstFree) {
        slot_ = t.firstFree;
        t.firstFree = t.slots[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{nullptr, 1, 0});
    }
    t.slots[slot_].object = this;
}

Tracked::~Tracked() {
    Table& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    // Every handle to this object now misses; 0 stays the empty handle's.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.firstFree;
    t.firstFree = slot_;
}

Tracked* Tracked::find(uint32_t slot, uint32_t generation) {
    const Table& t = table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

uint32_t Tracked::generationOf(uint32_t slot) { return table().slots[slot].generation; }

}  // namespace engine
