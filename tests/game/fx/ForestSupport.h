#pragma once

#include <cstdint>

#include "../../TestSupport.h"
#include "game/core/GameContext.h"
#include "game/core/Screen.h"

namespace forest_test {

// A runtime on the virtual clock with the phone's screen metrics, seeded; the screen metrics
// are put back afterwards because some tests change them.
struct Fixture : testing_support::Clocked {
    game::GameContext context{rt};
    float saved[6];
    explicit Fixture(uint64_t seed = 1) {
        saved[0] = game::Screen::LEFT, saved[1] = game::Screen::RIGHT, saved[2] = game::Screen::BOTTOM;
        saved[3] = game::Screen::WIDTH, saved[4] = game::Screen::HEIGHT, saved[5] = game::Screen::TOP;
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        game::Screen::reset(rt.display);
        rt.random().seed(seed);
    }
    ~Fixture() {
        game::Screen::LEFT = saved[0], game::Screen::RIGHT = saved[1], game::Screen::BOTTOM = saved[2];
        game::Screen::WIDTH = saved[3], game::Screen::HEIGHT = saved[4], game::Screen::TOP = saved[5];
    }
    // A screen of the given size with its origin at the top left.
    static void screen(float w, float h) {
        game::Screen::LEFT = 0, game::Screen::TOP = 0;
        game::Screen::RIGHT = game::Screen::WIDTH = w;
        game::Screen::BOTTOM = game::Screen::HEIGHT = h;
    }
};

}  // namespace forest_test
