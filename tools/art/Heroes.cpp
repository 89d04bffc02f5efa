/*
 * Holds the fixed hero table and turns it into two JSON objects, one for eye corners and one for
 * ball colours. Both builders walk heroes() in table order, and ordered_json keeps that order in
 * the output. Eye entries are keyed by the name eyesFrameOf derives, colours by the body frame's
 * own name.
 */
#include "Heroes.h"

#include "Json.h"

namespace art {

const std::vector<Hero>& heroes() {
    // The eyes sit a little right of the ball's centre, looking the way the hero runs.
    static const std::vector<Hero> all = {
        {"hero_01", 26, 255, 236, 50.75, 24.75, 112, 76, 6, -3, 22, 13, HeroLook::Wings},
        {"hero_02", 255, 235, 0, 33.75, 25.25, 78, 74, 5, -2, 20, 12, HeroLook::Tuft},
        {"hero_03", 197, 0, 232, 36, 28.5, 82, 66, 5, 1.5, 20, 12, HeroLook::Brain},
        {"hero_04", 228, 0, 4, 48.5, 42.5, 108, 104, 5.5, 0, 22, 13, HeroLook::Flame},
        {"hero_05", 0, 19, 255, 27.5, 19.75, 74, 62, 4, -2, 26, 14, HeroLook::Panda},
        {"hero_06", 0, 236, 255, 29, 21.75, 70, 76, 4, -2, 20, 12, HeroLook::Sprout},
        {"hero_07", 255, 255, 255, 29.75, 25.25, 72, 74, 4, -2, 20, 12, HeroLook::Crystal},
        {"hero_08", 255, 235, 0, 28.75, 17.5, 70, 64, 4, -4, 20, 12, HeroLook::Ears},
        {"hero_09", 167, 0, 255, 35.75, 18, 84, 60, 4, -5, 20, 12, HeroLook::Horns},
        {"hero_10", 244, 121, 0, 41, 30, 94, 80, 4, -2, 20, 13, HeroLook::Bow},
    };
    return all;
}

// Drops the five characters of "hero_", so "hero_03" gives "eyes_03". A frame name shorter than
// five characters would make substr throw.
std::string eyesFrameOf(const Hero& hero) { return "eyes_" + hero.frame.substr(5); }

nlohmann::ordered_json eyesJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Hero& h : heroes())
        out[eyesFrameOf(h)] = {{"x", jsonNumber(h.eyesX)}, {"y", jsonNumber(h.eyesY)}};
    return out;
}

nlohmann::ordered_json colorsJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Hero& h : heroes()) out[h.frame] = {h.r, h.g, h.b};
    return out;
}

}  // namespace art
