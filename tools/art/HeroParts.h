#pragma once

#include "Frames.h"
#include "Heroes.h"

// The pieces the ten heroes are drawn from: the shading of the ball and each hero's own
// features. All take the ball's centre (cx, cy) in content units; the ball's radius is
// kHeroRadius.
namespace art::heroparts {

Rgb colourOf(const Hero& h);
void fillWithBall(cairo_t* cr, double cx, double cy, Rgb c);

void blush(Ctx& ctx, double cx, double cy, const Hero& h, double spread = 11.5, double drop = 7.5);
void smile(Ctx& ctx, double cx, double cy, const Hero& h, double drop = 7.5, double width = 3.4);
void wings(Ctx& ctx, double cx, double cy, Rgb c);
void antennae(Ctx& ctx, double cx, double cy, Rgb c);
void tuft(Ctx& ctx, double cx, double cy, Rgb c);
void sideNubs(Ctx& ctx, double cx, double cy, Rgb c);
void beak(Ctx& ctx, double cx, double cy, const Hero& h);
void brainBumps(Ctx& ctx, double cx, double cy, Rgb c);
void brainFolds(Ctx& ctx, double cx, double cy, Rgb c);
void flames(Ctx& ctx, double cx, double cy, bool front);
void pandaEars(Ctx& ctx, double cx, double cy);
void muzzle(Ctx& ctx, double cx, double cy, const Hero& h, Rgb fill, Rgb nose, double rx, double ry,
            double drop);
void sprout(Ctx& ctx, double cx, double cy);
void crystals(Ctx& ctx, double cx, double cy);
void frostSparkles(Ctx& ctx, double cx, double cy);
void pointyEars(Ctx& ctx, double cx, double cy, Rgb c);
void stripes(Ctx& ctx, double cx, double cy, Rgb c);
void horns(Ctx& ctx, double cx, double cy);
void cowSpots(Ctx& ctx, double cx, double cy, Rgb c);
void bow(Ctx& ctx, double cx, double cy);

}  // namespace art::heroparts
