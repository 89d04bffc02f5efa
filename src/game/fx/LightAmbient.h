#pragma once

#include <vector>

#include "game/core/ViewGroup.h"

namespace game {

class Light;
class Glare;
class Fireflies;

// The light over the forest: 2 or 3 light shafts from the top edge, 1 or 2 faint glares and
// the fireflies. Shafts and glares drift with the world and wrap around; the fireflies run
// only between startFireflies and stopFireflies.
class LightAmbient : public ViewGroup {
public:
    std::vector<Light*> lights;
    std::vector<Glare*> glares;
    Fireflies* fireflies = nullptr;

    void onCreate(const Options& options) override;
    void createLights();
    // Each glare below and right of the one before, or at (0, 0) when there is no room.
    void createGlares();
    // The fireflies' group at y = BOTTOM + 120, its emitter stopped.
    void createFireflies();
    void startFireflies();
    void stopFireflies();
    // The children go with the group; their pointers must not outlive them.
    void postDestroy() override;
};

}  // namespace game
