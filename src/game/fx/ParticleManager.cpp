/*
 * Keeps the hero's particle emitters in one shared state behind static functions: a named group
 * holding the death burst, and two emitters of their own for trail and idle glow. The burst can
 * play only between init and destroy; outside that span play, stop and playHeroDie return without
 * effect. Trail and glow need no init: setting their colours builds the emitter afresh and starts
 * it in the group last given. The move, play and stop calls for them do nothing until that has
 * happened.
 */
#include "game/fx/ParticleManager.h"

#include "engine/ImageSheet.h"
#include "engine/Log.h"
#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

namespace {
struct State {
    bool initialised = false;
    std::unique_ptr<engine::EmitterGroup> particles;
    std::unique_ptr<engine::Emitter> moveEffect, idleEffect;
    engine::Weak<engine::Group> moveEffectGroup, idleEffectGroup;
    engine::Color color{0, 0, 0, 1};
};
State gState;

// The maker looks the sheet up each time it runs, not when the parameters are put together. Frame
// and scale are captured by value because the maker outlives this call's arguments.
std::function<std::unique_ptr<engine::DisplayObject>()> atlasImage(const std::string& frame, float scale) {
    return [frame, scale]() -> std::unique_ptr<engine::DisplayObject> {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
        auto img = std::make_unique<engine::Image>(sheet, sheet->indexOf(frame));
        img->xScale = img->yScale = scale;
        return img;
    };
}

// Takes 0 to 255 and stores 0 to 1, so 51 becomes 0.2. Trail and glow share this one field and
// copy it while their parameters are built; a later call for one leaves the other's running
// emitter as it was.
void setColor(float r, float g, float b) { gState.color = engine::Color{r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Sparks about the hero's band of light (HeroTrail draws the band). Their count, timing and
// shape are the run's: each one draws on the seeded generator, so only their look may change.
engine::EmitterParams trailParams() {
    engine::EmitterParams p;
    p.maker = atlasImage("tail_ball", 0.5f);
    const engine::Color& c = gState.color;
    // Additive blending adds the sprite's colour to what lies behind it, so a black trail would be
    // invisible. Black therefore keeps the default blend mode.
    if (c.r + c.g + c.b > 0.f) p.blendMode = engine::BlendMode::Add;
    p.radiusX = p.radiusY = 11;
    p.colors = {gState.color};
    p.interval = 100;
    p.count = 2;
    p.startAlpha = 1;
    p.lifeAlpha = 1;
    p.endAlpha = 0.7f;
    p.fadeIn = 100;
    p.fadeOut = 400;
    p.speed = 0.5f;
    p.gravityX = -0.07f;
    p.gravityY = 0.02f;
    p.scaleRate = 0.96f;
    p.angularVelocity = 0.04f;
    return p;
}

// Sets no blend mode for any colour, unlike the trail, and draws the same sprite at twice the
// trail's scale.
engine::EmitterParams idleParams() {
    engine::EmitterParams p;
    p.maker = atlasImage("tail_ball", 1.f);
    p.radiusX = 20;
    p.radiusY = 15;
    p.colors = {gState.color};
    p.interval = 100;
    p.count = 3;
    p.startAlpha = 1;
    p.lifeAlpha = 1;
    p.endAlpha = 0.5f;
    p.fadeIn = 100;
    p.fadeOut = 600;
    p.speed = 0.1f;
    p.gravityY = 0.05f;
    p.scaleRate = 0.975f;
    return p;
}
}  // namespace

void ParticleManager::init() {
    // Repeated calls keep the group already made. destroy and reset clear the flag, which lets the
    // next call build it again.
    if (gState.initialised) return;
    gState.initialised = true;
    gState.particles = std::make_unique<engine::EmitterGroup>("hero_die");
    engine::EmitterParams p;
    p.maker = atlasImage("glow", 0.7f);
    p.blendMode = engine::BlendMode::Add;
    p.radiusX = p.radiusY = 30;
    p.colors = {engine::Color{1, 1, 1, 1}, engine::Color{0.56f, 0.722f, 0.235f, 1}, engine::Color{0.56f, 0.722f, 0.235f, 1}};
    p.interval = 100;
    p.count = 5;
    p.fadeIn = 300;
    p.fadeOut = 800;
    p.speed = 1.8f;
    p.directions = {{75, 105}};
    gState.particles->add(std::make_unique<engine::Emitter>(engine::Runtime::current(), nullptr, p, "hero_die"));
}

engine::EmitterGroup* ParticleManager::particles() { return gState.particles.get(); }

void ParticleManager::play(const std::string& name, float x, float y) {
    if (name.empty()) {
        engine::Log::debug("Particles: name must not be nil");
        return;
    }
    if (!gState.particles) return;
    if (engine::Emitter* e = gState.particles->get(name)) {
        // The position comes first so that the burst starts at the new place and not at the last
        // one.
        e->setPosition(x, y);
        e->start();
    }
}

void ParticleManager::stop(const std::string& name) {
    if (name.empty()) {
        engine::Log::debug("Particles: name must not be nil");
        return;
    }
    if (gState.particles)
        if (engine::Emitter* e = gState.particles->get(name)) e->stop();
}

void ParticleManager::destroy() {
    if (gState.particles) gState.particles->destroyAll();
    gState.particles.reset();
    gState.initialised = false;
}

void ParticleManager::playHeroDie(float x, float y) {
    if (!gState.particles) return;
    // y grows downwards. A death below the bottom edge plays on the edge, any other 5 units lower
    // than given: y = BOTTOM + 40 plays at BOTTOM, y = BOTTOM - 100 at BOTTOM - 95.
    float at = y > Screen::BOTTOM ? Screen::BOTTOM : y + 5.f;
    play("hero_die", x, at);
    // The callback holds no emitter pointer and goes by name, so if destroy runs within the
    // second, stop finds no group and returns.
    engine::Runtime::current().performWithDelay(1000, []() { stop("hero_die"); });
}

void ParticleManager::setMoveEffectColors(float r, float g, float b) {
    // Must come before trailParams below, which reads the stored colour.
    setColor(r, g, b);
    gState.moveEffect.reset();  // stops it; its particles go with it
    gState.moveEffect = std::make_unique<engine::Emitter>(engine::Runtime::current(), gState.moveEffectGroup.get(),
                                                          trailParams(), "move_effect");
    // A new emitter starts from this offset, so a position given earlier through moveMoveEffect is
    // lost when the colours change.
    gState.moveEffect->setPosition(-10, 0);
    gState.moveEffect->start();
}

void ParticleManager::setMoveEffectGroup(engine::Group* group) {
    // Held weakly because the group belongs to the caller. It is remembered even without an
    // emitter, for the next setMoveEffectColors.
    gState.moveEffectGroup = engine::weak(group);
    if (gState.moveEffect) gState.moveEffect->setGroup(group);
}

void ParticleManager::moveMoveEffect(float x, float y) {
    if (gState.moveEffect) gState.moveEffect->setPosition(x, y);
}

void ParticleManager::playMoveEffect() {
    if (gState.moveEffect) gState.moveEffect->start();
}

void ParticleManager::stopMoveEffect() {
    if (gState.moveEffect) gState.moveEffect->stop();
}

void ParticleManager::setIdleEffectColors(float r, float g, float b) {
    setColor(r, g, b);
    gState.idleEffect.reset();
    gState.idleEffect = std::make_unique<engine::Emitter>(engine::Runtime::current(), gState.idleEffectGroup.get(),
                                                          idleParams(), "idle_effect");
    gState.idleEffect->setPosition(-8, 5);
    gState.idleEffect->start();
}

void ParticleManager::setIdleEffectGroup(engine::Group* group) {
    gState.idleEffectGroup = engine::weak(group);
    if (gState.idleEffect) gState.idleEffect->setGroup(group);
}

void ParticleManager::moveIdleEffect(float x, float y) {
    if (gState.idleEffect) gState.idleEffect->setPosition(x, y);
}

void ParticleManager::playIdleEffect() {
    if (gState.idleEffect) gState.idleEffect->start();
}

void ParticleManager::stopIdleEffect() {
    if (gState.idleEffect) gState.idleEffect->stop();
}

// Null until colours are set. The pointer dies with the next setMoveEffectColors or reset, so
// fetch it anew instead of keeping it.
engine::Emitter* ParticleManager::moveEffect() { return gState.moveEffect.get(); }

// Goes further than destroy: trail and glow are dropped too, both groups are forgotten and the
// colour returns to black.
void ParticleManager::reset() { gState = State{}; }

}  // namespace game
