/*
 * Emits particles from a pool of display objects and moves, fades and retires them on each frame
 * event. The constructor fills the pool; frame() first ages the particles that are out, then turns
 * the elapsed time into emissions, each calling emitOne() once per particle. A retired particle is
 * hidden and its index goes to free_, so slots stay in place and indices remain valid. The
 * container group is held weakly: once it is gone, frame() does nothing. An EmitterGroup owns its
 * emitters and passes start and stop on to them.
 */
#include "engine/particles/Emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Shapes.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// After a long stall the emitter catches up only this far, instead of flooding the screen.
constexpr int kMaxEmissionsPerFrame = 60;

// The rotation (degrees, clockwise on the y-down screen) that points an object along (vx, vy).
float heading(float vx, float vy) { return std::atan2(vy, vx) * 180.f / kPi; }
}  // namespace

Emitter::Emitter(Runtime& rt, Group* group, EmitterParams params, std::string name)
    : rt_(rt), params_(std::move(params)), name_(std::move(name)) {
    Group& parent = group ? *group : rt.stage();
    auto c = std::make_unique<Group>();
    c->name = "emitter:" + name_;
    container_ = weak(parent.add(std::move(c)));
    last_ = rt.now();
    // Made now, so a running emitter never makes objects during play.
    int reserve = params_.reserve;
    if (reserve < 0) {
        const double life = params_.fadeIn + params_.lifeTime + params_.fadeOut;
        const int waves = params_.interval > 0 ? static_cast<int>(life / params_.interval) + 1 : 1;
        // With the default values a particle lives 1000 ms and one wave leaves every 5 ms, so 201
        // waves of 2 reserve 402 particles.
        reserve = waves * std::max(params_.count, 0);
    }
    particles_.reserve(static_cast<size_t>(reserve));
    free_.reserve(static_cast<size_t>(reserve));
    for (int i = 0; i < reserve; ++i) makeParticle();
    listener_ = rt.addFrameListener([this](const FrameEvent& e) {
        double dt = e.time - last_;
        last_ = e.time;
        frame(dt);
    });
}

Emitter::~Emitter() {
    if (Runtime::exists()) rt_.removeFrameListener(listener_);
    if (Group* c = container_.get(); c && c->parent()) c->removeSelf();
}

void Emitter::start() {
    // Starting an emitter that already runs leaves acc_ alone, so repeated calls add no extra
    // emission.
    if (!running_) acc_ = params_.interval;  // the first emission comes at once
    running_ = true;
}

// Ends emission only; particles already out live on to their full age.
void Emitter::stop() { running_ = false; }

void Emitter::setPosition(float x, float y) {
    x_ = x;
    y_ = y;
}

void Emitter::setGroup(Group* group) {
    if (Group* c = container_.get()) (group ? *group : rt_.stage()).insert(c);
}

// Three stretches: fade in, hold, fade out. With 100, 200 and 400 ms and alphas 0, 1, 0, age 500
// is 200 ms into the fade out, so k = 0.5 and alpha 0.5. A fadeIn of 0 fails the first test, so
// nothing is divided by zero.
float Emitter::alphaAt(double age) const {
    const EmitterParams& p = params_;
    if (age < p.fadeIn) return p.startAlpha + (p.lifeAlpha - p.startAlpha) * static_cast<float>(age / p.fadeIn);
    age -= p.fadeIn;
    if (age < p.lifeTime) return p.lifeAlpha;
    age -= p.lifeTime;
    if (p.fadeOut <= 0) return p.endAlpha;
    float k = static_cast<float>(std::min(age / p.fadeOut, 1.0));
    return p.lifeAlpha + (p.endAlpha - p.lifeAlpha) * k;
}

// Needs the container alive. Adding to particles_ may move the vector, so a Particle reference
// taken earlier must not be used afterwards.
void Emitter::makeParticle() {
    std::unique_ptr<DisplayObject> obj = params_.maker ? params_.maker() : std::make_unique<Circle>(2.f);
    obj->isVisible = false;
    Particle p;
    p.obj = container_->insert(std::move(obj));
    particles_.push_back(p);
}

void Emitter::emitOne() {
    size_t slot;
    // Retired slots are reused first, the latest retired before the others; firstUse has already
    // run for them.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (used_ == particles_.size()) makeParticle();
        slot = used_++;
        Particle& fresh = particles_[slot];
        if (params_.firstUse) params_.firstUse(*fresh.obj);
        // Saved after firstUse, so a size given there becomes the base that each reuse returns to.
        fresh.baseXScale = fresh.obj->xScale;
        fresh.baseYScale = fresh.obj->yScale;
    }
    Particle& p = particles_[slot];
    Random& rnd = rt_.random();
    float px = x_, py = y_;
    switch (params_.shape) {
        case EmitterParams::Shape::Radius: {
            // A point in the ellipse, at least a unit from its centre.
            float a = static_cast<float>(rnd.next()) * 2 * kPi;
            // The square root spreads points evenly over the area; a plain draw would crowd them
            // at the centre. A draw of 0.25 gives r = 0.5, and half the radius holds a quarter of
            // the area.
            float r = static_cast<float>(std::sqrt(rnd.next()));
            float dx = std::cos(a) * r * params_.radiusX, dy = std::sin(a) * r * params_.radiusY;
            float d = std::hypot(dx, dy);
            if (d < 1.f) {
                dx = std::cos(a);
                dy = std::sin(a);
            }
            px += dx;
            py += dy;
            break;
        }
        case EmitterParams::Shape::Line: {
            float t = static_cast<float>(rnd.next());
            px += params_.lineFrom.x + (params_.lineTo.x - params_.lineFrom.x) * t;
            py += params_.lineFrom.y + (params_.lineTo.y - params_.lineFrom.y) * t;
            break;
        }
        case EmitterParams::Shape::Point: break;
    }
    Color c = params_.colors.empty() ? Color{} : params_.colors[0];
    if (params_.colors.size() > 1) {
        size_t i = params_.cycleColors ? (nextColor_++ % params_.colors.size())
                                       : static_cast<size_t>(rnd.next(static_cast<int>(params_.colors.size())) - 1);
        c = params_.colors[i];
    }
    if (params_.velocity) {
        Point v = params_.velocity();
        p.vx = v.x;
        p.vy = v.y;
    } else {
        // A whole degree from one of the ranges, the ranges weighted by their size.
        int total = 0;
        for (auto& [lo, hi] : params_.directions) total += std::max(0, hi - lo) + 1;
        // Ranges 0 to 9 and 90 to 94 hold 10 and 5 degrees, total 15. A pick of 12 passes the
        // first range, becomes 2 and gives 91 degrees. With no ranges the angle stays 0.
        int pick = total > 0 ? rnd.next(total) : 1;
        int deg = 0;
        for (auto& [lo, hi] : params_.directions) {
            int n = std::max(0, hi - lo) + 1;
            if (pick <= n) {
                deg = lo + pick - 1;
                break;
            }
            pick -= n;
        }
        float a = deg * kPi / 180.f;
        p.vx = params_.speed * std::cos(a);
        // Negated because 90 degrees means up while screen y grows downwards.
        p.vy = -params_.speed * std::sin(a);
    }
    DisplayObject& o = *p.obj;
    o.x = px;
    o.y = py;
    o.rotation = params_.faceDirection ? heading(p.vx, p.vy) : 0.f;
    o.xScale = p.baseXScale;
    o.yScale = p.baseYScale;
    // The colour's own alpha is dropped; transparency comes from o.alpha alone.
    o.tint = Color{c.r, c.g, c.b, 1.f};
    o.blendMode = params_.blendMode;
    o.alpha = params_.startAlpha;
    o.isVisible = true;
    p.age = 0;
    p.alive = true;
    ++live_;
}

void Emitter::frame(double dtMs) {
    if (!container_.get()) return;
    const double life = params_.fadeIn + params_.lifeTime + params_.fadeOut;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (!p.alive) continue;
        p.age += dtMs;
        DisplayObject& o = *p.obj;
        if (p.age >= life) {
            p.alive = false;
            o.isVisible = false;
            free_.push_back(i);
            --live_;
            continue;
        }
        // Moves by whole per-frame steps whatever dtMs is, and before gravity is added, so gravity
        // shows from the next frame.
        o.x += p.vx;
        o.y += p.vy;
        p.vx += params_.gravityX;
        p.vy += params_.gravityY;
        o.xScale = std::clamp(o.xScale * params_.scaleRate, 0.01f, 3.f);
        o.yScale = std::clamp(o.yScale * params_.scaleRate, 0.01f, 3.f);
        if (params_.faceDirection)
            o.rotation = heading(p.vx, p.vy);
        else
            o.rotation += params_.angularVelocity;
        o.alpha = alphaAt(p.age);
    }
    // New particles start moving on the next frame.
    if (running_ && params_.interval > 0) {
        acc_ += dtMs;
        int emissions = 0;
        // With an interval of 5, a 16 ms frame gives three emissions and carries 1 ms over to the
        // next frame.
        while (acc_ >= params_.interval && emissions < kMaxEmissionsPerFrame) {
            acc_ -= params_.interval;
            ++emissions;
            for (int i = 0; i < params_.count; ++i) emitOne();
            if (params_.afterEmission) params_.afterEmission(params_);
        }
        // At the cap the remaining backlog is dropped, so it does not spill into the following
        // frames.
        if (emissions == kMaxEmissionsPerFrame) acc_ = 0;
    }
}

Emitter* EmitterGroup::add(std::unique_ptr<Emitter> e) {
    emitters_.push_back(std::move(e));
    // The pointer stays good while the list grows, since the emitters live on the heap; it ends
    // with destroyAll() or the group.
    return emitters_.back().get();
}

Emitter* EmitterGroup::get(const std::string& name) const {
    for (const auto& e : emitters_)
        if (e->name() == name) return e.get();
    return nullptr;
}

void EmitterGroup::startAll() {
    for (auto& e : emitters_) e->start();
}

void EmitterGroup::stopAll() {
    for (auto& e : emitters_) e->stop();
}

}  // namespace engine
