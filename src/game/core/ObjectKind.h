#pragma once

#include <string_view>

namespace game {

// What a game object is, read once from its type's name when it is made: every "rock_..." is a
// Rock, "hero" the Hero. The names stay the objects' own: pools are found by them, the block
// tables list them and the trace reports them.
enum class ObjectKind : unsigned char {
    Other,
    Hero,
    Rock,
    Saw,
    Leaf,
    Bat,
    Spider,
    Mace,
    Level,
    Block,
    LeafTrail,
    Glow
};
ObjectKind objectKindOf(std::string_view type);

// What an object is to the hero, read once from its tag, the name of the group its pool fills
// ("rock_all" ...): rocks carry the hero, saws and maces kill, leaves feed the meter, creatures
// drain it. The hero passes through everything else.
enum class ObjectTag : unsigned char { Other, Rock, Saw, Leaf, Creature, Mace };
ObjectTag objectTagOf(std::string_view tag);

}  // namespace game
