#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Group.h"
#include "engine/Runtime.h"

namespace engine {

// The values of a particle emitter. Velocities are in content units per frame, as the
// effects were tuned; times in ms; directions in whole degrees, 0 pointing right, 90 up.
struct EmitterParams {
    double interval = 5.0;
    int count = 2;
    enum class Shape { Radius, Line, Point } shape = Shape::Radius;
    float radiusX = 30.f, radiusY = 30.f;
    Point lineFrom{}, lineTo{};
    // Built without initializer lists, which GCC 12 at -O2 wrongly reports as uninitialised.
    std::vector<Color> colors = std::vector<Color>(1, Color{});
    bool cycleColors = false;
    float startAlpha = 1.f, lifeAlpha = 1.f, endAlpha = 0.f;
    double fadeIn = 0.0, lifeTime = 0.0, fadeOut = 1000.0;
    float speed = 2.f;
    std::vector<std::pair<int, int>> directions = std::vector<std::pair<int, int>>(1, std::make_pair(1, 360));
    // When set, gives each particle's velocity instead of speed and directions.
    std::function<Point()> velocity;
    float gravityX = 0.f, gravityY = 0.f;
    float scaleRate = 1.f;
    float angularVelocity = 0.f;
    // Each particle turns to face the way it travels (angularVelocity is then unused).
    bool faceDirection = false;
    BlendMode blendMode = BlendMode::Normal;
    // Called after each emission; may change the values for the next one (its count, say).
    std::function<void(EmitterParams&)> afterEmission;
    // Makes one particle's display object; called only while the emitter's pool is made.
    std::function<std::unique_ptr<DisplayObject>()> maker;
    // Gives a particle what is its own for good (a random size, say), when it first goes out:
    // the particles are made in advance, this runs when the emitter first needs each one.
    std::function<void(DisplayObject&)> firstUse;
    // Particles made in advance; negative: as many as the emitter has out at once at its
    // starting count. A burst beyond it makes more.
    int reserve = -1;
};

// A particle emitter in a display group. Particles are pooled: once warm, a running emitter
// makes no objects. Emission follows the runtime's clock, so headless runs repeat exactly.
class Emitter : public Tracked {
public:
    // In `group`, or at the top of the scene graph when null.
    Emitter(Runtime& rt, Group* group, EmitterParams params, std::string name = "");
    ~Emitter() override;

    const std::string& name() const { return name_; }
    void start();
    void stop();
    bool running() const { return running_; }
    // The emit point, in the group's coordinates.
    void setPosition(float x, float y);
    Point position() const { return {x_, y_}; }
    // Values may change while the emitter runs; particles already out keep theirs.
    EmitterParams& params() { return params_; }
    // Moves the emitter and the particles it has out into another group.
    void setGroup(Group* group);
    // The group holding the particles; null once the group it sat in is gone.
    Group* container() const { return container_.get(); }
    int liveParticles() const { return live_; }
    int pooledParticles() const { return static_cast<int>(particles_.size()); }

private:
    struct Particle {
        DisplayObject* obj = nullptr;
        float vx = 0, vy = 0;
        float baseXScale = 1, baseYScale = 1;  // as the maker made it
        double age = 0;
        bool alive = false;
    };
    void frame(double dtMs);
    void emitOne();
    void makeParticle();
    float alphaAt(double age) const;

    Runtime& rt_;
    EmitterParams params_;
    std::string name_;
    Weak<Group> container_;
    std::vector<Particle> particles_;
    std::vector<size_t> free_;
    size_t used_ = 0;  // particles_ before this have gone out at least once
    int live_ = 0;
    bool running_ = false;
    float x_ = 0, y_ = 0;
    double acc_ = 0, last_ = 0;
    size_t nextColor_ = 0;
    int listener_ = 0;
};

// Named emitters that start, stop and go together.
class EmitterGroup {
public:
    explicit EmitterGroup(std::string title) : title_(std::move(title)) {}
    const std::string& title() const { return title_; }
    Emitter* add(std::unique_ptr<Emitter> e);
    Emitter* get(const std::string& name) const;
    void startAll();
    void stopAll();
    void destroyAll() { emitters_.clear(); }
    size_t size() const { return emitters_.size(); }

private:
    std::string title_;
    std::vector<std::unique_ptr<Emitter>> emitters_;
};

}  // namespace engine
