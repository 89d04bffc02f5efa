#pragma once

#include "autoplay/Situation.h"

namespace autoplay {

// One frame of each hand-run motion of the world, step for step as the objects run it, applied
// to a copy of an object's ease so the player can look ahead.
namespace Motions {
// A flying bat: 100 either way of baseY, two seconds a stroke (inOutQuad). Answers y.
float fly(Ease& e, float baseY, float dt);
// A floating rock: 5 either way of baseY, a stroke of e.d seconds (inOutSine). Answers y.
float floatRock(Ease& e, float baseY, float dt);
// A falling rock: one second of inQuad from e.b down by e.c. Answers y.
float fallRock(Ease& e, float dt);
// A climbing spider: the thread length h over 0 .. length, with a second's pause at either
// end. Answers false (h untouched) while it pauses.
bool climb(Ease& e, float length, float dt, float& h);
// A pulled mace: the chain's end point between baseY and baseY − range, with half a
// second's pause at either end. Answers the end point's y.
float pull(Ease& e, float baseY, float range, float dt);
}  // namespace Motions

}  // namespace autoplay
