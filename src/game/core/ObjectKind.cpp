/*
 * Turns the type and tag strings of game objects into enum values by walking small constant
 * tables. A type is matched exactly first and then by prefix, a tag by exact match alone. A string
 * that matches nothing becomes Other rather than an error.
 */
#include "game/core/ObjectKind.h"

namespace game {

namespace {
// substr cuts its count to the string's length, so a string shorter than the prefix simply
// compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

ObjectKind objectKindOf(std::string_view type) {
    struct Name {
        std::string_view name;
        ObjectKind kind;
    };
    static constexpr Name exact[] = {{"hero", ObjectKind::Hero},
                                     {"bat", ObjectKind::Bat},
                                     {"spider", ObjectKind::Spider},
                                     {"mace", ObjectKind::Mace},
                                     {"level", ObjectKind::Level},
                                     {"block", ObjectKind::Block},
                                     {"leaf_trail_effect", ObjectKind::LeafTrail},
                                     {"glow", ObjectKind::Glow}};
    // Exact names must be tried before the prefixes: "leaf_trail_effect" also starts with "leaf"
    // and would otherwise come out as Leaf instead of LeafTrail.
    for (const Name& n : exact)
        if (type == n.name) return n.kind;
    // The pooled variants: rock_small, rock_3cell ..., saw_long, saw_round, leaf_small.
    if (startsWith(type, "rock")) return ObjectKind::Rock;
    if (startsWith(type, "saw")) return ObjectKind::Saw;
    if (startsWith(type, "leaf")) return ObjectKind::Leaf;
    return ObjectKind::Other;
}

ObjectTag objectTagOf(std::string_view tag) {
    struct Name {
        std::string_view name;
        ObjectTag tag;
    };
    // The big rocks' pool tags them "rock_all"; a "rock_big" tag carries the hero all the same.
    static constexpr Name names[] = {{"rock_all", ObjectTag::Rock},     {"rock_big", ObjectTag::Rock},
                                     {"saw_all", ObjectTag::Saw},       {"leaf_all", ObjectTag::Leaf},
                                     {"creature", ObjectTag::Creature}, {"mace", ObjectTag::Mace}};
    for (const Name& n : names)
        if (tag == n.name) return n.tag;
    return ObjectTag::Other;
}

}  // namespace game
