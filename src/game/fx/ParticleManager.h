#pragma once

#include <memory>
#include <string>

#include "engine/particles/Emitter.h"

namespace game {

// The hero's effects: the death burst (in the group "hero_die", drawn above all scenes), the
// trail that follows the playing hero and the idle glow of the home screen's hero. The trail
// and glow take the hero's colour, or black when the player turned hero colours off.
class ParticleManager {
public:
    // First call only: makes the group with the death burst.
    static void init();
    static void play(const std::string& name, float x, float y);
    static void stop(const std::string& name);
    // Destroys the group's emitters; the next init makes them again. Trail and glow stay.
    static void destroy();
    static void playHeroDie(float x, float y);

    // r, g, b from 0 to 255 (the hero's entry in the colour table).
    static void setMoveEffectColors(float r, float g, float b);
    static void setMoveEffectGroup(engine::Group* group);
    static void moveMoveEffect(float x, float y);
    static void playMoveEffect();
    static void stopMoveEffect();
    static void setIdleEffectColors(float r, float g, float b);
    static void setIdleEffectGroup(engine::Group* group);
    static void moveIdleEffect(float x, float y);
    static void playIdleEffect();
    static void stopIdleEffect();

    static engine::Emitter* moveEffect();
    static engine::EmitterGroup* particles();
    // Drops every emitter (the runtime they run on is going).
    static void reset();
};

}  // namespace game
