#pragma once

#include <memory>
#include <string>

#include "engine/Tracked.h"
#include "engine/particles/Emitter.h"

namespace game {

// The hero's effects: the death burst (in the group "hero_die", drawn above all scenes), the
// trail that follows the playing hero and the idle glow of the home screen's hero. The trail
// and glow take the hero's colour, or black when the player turned hero colours off. The game
// context owns one; its emitters go with it, before the runtime they run on.
class ParticleManager : public engine::Tracked {
public:
    // The emitters run on rt, which outlives the manager.
    explicit ParticleManager(engine::Runtime& rt);
    ~ParticleManager();

    // First call only: makes the group with the death burst.
    void init();
    void play(const std::string& name, float x, float y);
    void stop(const std::string& name);
    // Destroys the group's emitters; the next init makes them again. Trail and glow stay.
    void destroy();
    void playHeroDie(float x, float y);

    // r, g, b from 0 to 255 (the hero's entry in the colour table).
    void setMoveEffectColors(float r, float g, float b);
    void setMoveEffectGroup(engine::Group* group);
    void moveMoveEffect(float x, float y);
    void playMoveEffect();
    void stopMoveEffect();
    void setIdleEffectColors(float r, float g, float b);
    void setIdleEffectGroup(engine::Group* group);
    void moveIdleEffect(float x, float y);
    void playIdleEffect();
    void stopIdleEffect();

    engine::Emitter* moveEffect();
    engine::EmitterGroup* particles();

private:
    engine::Runtime& rt_;
    bool initialised_ = false;
    std::unique_ptr<engine::EmitterGroup> particles_;
    std::unique_ptr<engine::Emitter> moveEffect_, idleEffect_;
    engine::Weak<engine::Group> moveEffectGroup_, idleEffectGroup_;
    engine::Color color_{0, 0, 0, 1};
};

}  // namespace game
