#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace art {

enum class HeroLook { Wings, Tuft, Brain, Flame, Panda, Sprout, Crystal, Ears, Horns, Bow };

// One of the ten heroes. The ball is 46 units across (the play screen shows it at 0.7 over a
// circle of radius 16) and sits at the centre of its body image, which leaves room for ears,
// wings or flames. The eye table fixes only the corner of the eyes image inside the body
// image; the eyes image is as large as it must be for the eyes drawn in it to land on the
// face at (faceX, faceY) from the ball's centre.
struct Hero {
    std::string frame;    // "hero_01"
    int r, g, b;          // colour table
    double eyesX, eyesY;  // eye table: top-left of the eyes image inside the body image
    double bodyW, bodyH;  // untrimmed size of the body image
    double faceX, faceY;  // middle of the pair of eyes, from the ball's centre
    double pairW, pairH;  // size of the drawn pair of eyes
    HeroLook look;

    // The eyes image: from the table's corner to just past the drawn eyes.
    double eyesW() const { return bodyW / 2 + faceX - eyesX + pairW / 2; }
    double eyesH() const { return bodyH / 2 + faceY - eyesY + pairH / 2; }
    // Where the middle of the eyes lies inside the eyes image.
    double pairX() const { return bodyW / 2 + faceX - eyesX; }
    double pairY() const { return bodyH / 2 + faceY - eyesY; }
};

constexpr double kHeroRadius = 23.0;

const std::vector<Hero>& heroes();
std::string eyesFrameOf(const Hero& hero);  // "eyes_01"

nlohmann::ordered_json eyesJson();
nlohmann::ordered_json colorsJson();

}  // namespace art
