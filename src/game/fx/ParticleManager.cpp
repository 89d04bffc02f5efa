/*
 * Runs three particle effects: a burst where the hero dies, sparks for the moving hero and an idle
 * glow. The burst is kept in an emitter group made by init and is reached by name through play and
 * stop. The other two emitters are made by their colour setters, so until a colour is set their
 * play, stop and move calls do nothing. Setting a colour again replaces the emitter and starts the
 * new one at once. Display groups are held weakly and may be set before or after the colour.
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
// Returns a maker that emitters call for each new particle. It captures the frame name and scale
// by value because it outlives this call, and looks the sheet up on each use instead of holding
// it.
std::function<std::unique_ptr<engine::DisplayObject>()> atlasImage(const std::string& frame, float scale) {
    return [frame, scale]() -> std::unique_ptr<engine::DisplayObject> {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(Globals::_IMAGE_PATH_));
        auto img = std::make_unique<engine::Image>(sheet, sheet->indexOf(frame));
        img->xScale = img->yScale = scale;
        return img;
    };
}

// Turns channels of 0 to 255 into 0 to 1, fully opaque: 143, 184, 60 becomes about 0.56, 0.72,
// 0.24.
engine::Color colorOf(float r, float g, float b) { return engine::Color{r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Sparks about the hero's band of light (HeroTrail draws the band). Their count, timing and
// shape are the run's: each one draws on the seeded generator, so only their look may change.
engine::EmitterParams trailParams(const engine::Color& c) {
    engine::EmitterParams p;
    p.maker = atlasImage("tail_ball", 0.5f);
    // Black adds nothing when blended by addition and would not show, so a black trail keeps the
    // default blend mode.
    if (c.r + c.g + c.b > 0.f) p.blendMode = engine::BlendMode::Add;
    p.radiusX = p.radiusY = 11;
    p.colors = {c};
    p.interval = 100;
    p.count = 2;
    p.startAlpha = 1;
    p.lifeAlpha = 1;
    p.endAlpha = 0.7f;
    p.fadeIn = 100;
    p.fadeOut = 400;
    p.speed = 0.5f;
    // Pulls the sparks to the left, so they trail off behind a hero running right.
    p.gravityX = -0.07f;
    p.gravityY = 0.02f;
    p.scaleRate = 0.96f;
    p.angularVelocity = 0.04f;
    return p;
}

// Blending stays at its default here for every colour, black or not.
engine::EmitterParams idleParams(const engine::Color& c) {
    engine::EmitterParams p;
    p.maker = atlasImage("tail_ball", 1.f);
    p.radiusX = 20;
    p.radiusY = 15;
    p.colors = {c};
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

ParticleManager::ParticleManager(engine::Runtime& rt) : rt_(rt) {}
ParticleManager::~ParticleManager() = default;

void ParticleManager::init() {
    // A repeated call keeps the existing group and any burst in it; destroy clears the flag so
    // that init can build a new one.
    if (initialised_) return;
    initialised_ = true;
    particles_ = std::make_unique<engine::EmitterGroup>("hero_die");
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
    // A narrow fan, 15 degrees to either side of 90.
    p.directions = {{75, 105}};
    particles_->add(std::make_unique<engine::Emitter>(rt_, nullptr, p, "hero_die"));
}

engine::EmitterGroup* ParticleManager::particles() { return particles_.get(); }

void ParticleManager::play(const std::string& name, float x, float y) {
    if (name.empty()) {
        engine::Log::debug("Particles: name must not be nil");
        return;
    }
    if (!particles_) return;
    // A name the group does not hold is passed over without a message.
    if (engine::Emitter* e = particles_->get(name)) {
        e->setPosition(x, y);
        e->start();
    }
}

void ParticleManager::stop(const std::string& name) {
    if (name.empty()) {
        engine::Log::debug("Particles: name must not be nil");
        return;
    }
    if (particles_)
        if (engine::Emitter* e = particles_->get(name)) e->stop();
}

// Ends the named effects only; the move and idle emitters stay as they are.
void ParticleManager::destroy() {
    if (particles_) particles_->destroyAll();
    particles_.reset();
    initialised_ = false;
}

void ParticleManager::playHeroDie(float x, float y) {
    if (!particles_) return;
    // Keeps the burst in sight when the hero falls off the screen. With BOTTOM at 320, y 400 gives
    // 320, while y 300 gives 305.
    float at = y > Screen::BOTTOM ? Screen::BOTTOM : y + 5.f;
    play("hero_die", x, at);
    // The manager may be gone when the timer fires a second later, so the callback holds a weak
    // handle and checks it.
    engine::Weak<ParticleManager> self = engine::weak(this);
    rt_.performWithDelay(1000, [self]() {
        if (ParticleManager* m = self.get()) m->stop("hero_die");
    });
}

void ParticleManager::setMoveEffectColors(float r, float g, float b) {
    color_ = colorOf(r, g, b);
    moveEffect_.reset();  // stops it; its particles go with it
    moveEffect_ =
        std::make_unique<engine::Emitter>(rt_, moveEffectGroup_.get(), trailParams(color_), "move_effect");
    // A starting place, used until moveMoveEffect gives another; a colour change puts the emitter
    // back here.
    moveEffect_->setPosition(-10, 0);
    moveEffect_->start();
}

void ParticleManager::setMoveEffectGroup(engine::Group* group) {
    // Remembered as well as passed on, so that an emitter made by a later colour change joins the
    // same group.
    moveEffectGroup_ = engine::weak(group);
    if (moveEffect_) moveEffect_->setGroup(group);
}

void ParticleManager::moveMoveEffect(float x, float y) {
    if (moveEffect_) moveEffect_->setPosition(x, y);
}

void ParticleManager::playMoveEffect() {
    if (moveEffect_) moveEffect_->start();
}

void ParticleManager::stopMoveEffect() {
    if (moveEffect_) moveEffect_->stop();
}

void ParticleManager::setIdleEffectColors(float r, float g, float b) {
    // Shared with the move effect: the field holds whichever colour was set last, while each
    // emitter keeps the one it was built with.
    color_ = colorOf(r, g, b);
    idleEffect_.reset();
    idleEffect_ =
        std::make_unique<engine::Emitter>(rt_, idleEffectGroup_.get(), idleParams(color_), "idle_effect");
    idleEffect_->setPosition(-8, 5);
    idleEffect_->start();
}

void ParticleManager::setIdleEffectGroup(engine::Group* group) {
    idleEffectGroup_ = engine::weak(group);
    if (idleEffect_) idleEffect_->setGroup(group);
}

void ParticleManager::moveIdleEffect(float x, float y) {
    if (idleEffect_) idleEffect_->setPosition(x, y);
}

void ParticleManager::playIdleEffect() {
    if (idleEffect_) idleEffect_->start();
}

void ParticleManager::stopIdleEffect() {
    if (idleEffect_) idleEffect_->stop();
}

// Null until a move colour is set. The next colour change destroys this emitter, so callers must
// not keep the pointer.
engine::Emitter* ParticleManager::moveEffect() { return moveEffect_.get(); }

}  // namespace game
