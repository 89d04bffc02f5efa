#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Events.h"
#include "engine/physics/Physics.h"
#include "game/core/ViewGroup.h"
#include "game/core/FPSManager.h"
#include "game/core/Handler.h"

namespace game {

class Hero;
class Character;

// What the hero reports: moved sideways (the world scrolls by it), took off, landed, died,
// took a leaf, ran into a creature. The trace names each as heroEventName does.
enum class HeroEventKind { Move, Jump, Idle, Dead, GetLeaf, HitCreatures };
const char* heroEventName(HeroEventKind kind);

// Where the hero is: on a rock (or rolling), in a jump, or stopped for good at a run's end.
enum class HeroState { Idle, Jump, Stop };

// What the hero reports to the game view. `other` is the leaf, creature, mace or rock
// concerned; vx, vy the hero's velocity (negated for Move).
struct HeroEvent {
    HeroEventKind kind = HeroEventKind::Move;
    Hero* target = nullptr;
    BasePoolObject* other = nullptr;
    float vx = 0.f, vy = 0.f;
};
using HeroEventHandler = Handler<HeroEvent>;

// The player's glowing ball. In the play screen a dynamic circle pinned to a fixed x: when
// physics moves it sideways it puts itself back and reports the speed, and the world scrolls
// the other way. The home screen's hero has no body.
class Hero : public ViewGroup, public FrameListener {
public:
    static constexpr float JUMP_SPEED_X = 700.f;
    static constexpr float JUMP_SPEED_Y = -3000.f;
    static constexpr float MAX_FALL_SPEED_FOR_JUMP = 200.f;
    static constexpr float IDLE_ROLL_LIMIT = 100.f;
    static constexpr float LONG_IDLE_TIME = 5.f;
    static constexpr float FALL_MARGIN = 0.167f;
    static constexpr float GRAVITY_SCALE = 5.f;
    static constexpr float RADIUS = 16.f;
    static constexpr const char* HERO_PREFIX = "com.quillory.marrowglen.nonconsume.";
    // A landing's squash at full strength (the share the ball flattens by) and how long the
    // ball takes to spring back through a little stretch.
    static constexpr float SQUASH_MAX = 0.3f, SQUASH_TIME = 0.4f;

    struct Opts : Options {
        std::optional<float> scale;
        std::optional<engine::BodyType> bodyType;  // Dynamic for the playing hero; none, no body
        std::function<bool(engine::TouchEvent&)> onTouch;
        HeroEventHandler onHeroEvent;
    };

    std::string frameName = "hero_01";
    std::optional<float> scale;
    Character* character = nullptr;
    std::optional<engine::BodyType> bodyType;
    engine::PhysicsBody* body = nullptr;
    float pX = 0, pY = 0;
    HeroEventHandler onHeroEvent;
    float deltaYDead = 0;
    HeroState state = HeroState::Idle;
    float idleTime = 0;
    float rollBackLong = 0;

    void onCreate(const Options& options) override;
    void start(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt);
    void jump(float pressSeconds);
    void pause() override;
    void stop();
    void setPosition(float x, float y);
    bool isFallenOff() const;
    void shouldCharacterChanged();
    void changeCharacter(const std::string& frame);
    void updateMoveEffect(const std::string& frame);
    // The colour of the hero's particles for a character: its own, or black when the player
    // turned the hero's colour off.
    engine::Color effectColor(const std::string& frame) const;
    void moveEffect();
    void stopMoveEffect();
    void idleEffect(engine::Group* group);
    void stopIdleEffect();
    void fireEvent(HeroEventKind kind, BasePoolObject* other = nullptr);
    // The ball flattens against the ground by strength (0 to 1) and springs back: drawn only,
    // the body and the hero's place never feel it.
    void squash(float strength);
    // The squash's share at t seconds after a landing of that strength: positive flattens,
    // negative stretches; 0 once it is over.
    static float squashAt(float t, float strength);
    void onUpdate(float dt) override;
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void reactLongIdle(float dt);
    void preCollision(engine::PreCollisionEvent& event);
    void collision(engine::CollisionEvent& event);
    void preDestroy() override;
    void displayObjectDeleted(engine::DisplayObject* obj) override;

private:
    void deactivateBodySoon();
    void squashStep(float dt);
    void endSquash();
    float squashStrength_ = 0.f, squashT_ = SQUASH_TIME;
    HeroEvent moveEvent_;
    engine::TimerId moveEffectTimer_ = 0;
};

}  // namespace game
