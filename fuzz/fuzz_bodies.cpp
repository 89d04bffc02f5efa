// The body data (asset/images/bodies.json): every body it accepts must be one Box2D takes, so
// each is made in a world and stepped.
#include <memory>

#include "FuzzSupport.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/physics/Physics.h"
#include "game/world/PhysicsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shared by all inputs, so whatever an input puts on the stage must be taken off again before
    // it returns.
    static engine::Runtime rt;
    std::string error;
    auto bodies = game::PhysicsData::parse(fuzzing::text(data, size), 0.5f, error);
    if (!bodies) {
        // A refusal must say why.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    engine::PhysicsWorld world(rt);
    world.start();
    std::vector<engine::DisplayObject*> objects;
    float x = 0;
    for (const auto& [name, fixtures] : bodies->data) {
        if (fixtures.size() > game::PhysicsData::kMaxFixtures) __builtin_trap();
        engine::DisplayObject* o = rt.stage().add(std::make_unique<engine::Rect>(10, 10));
        // Each object stands 40 further right than the last: 40, 80, 120 and so on.
        o->setPosition(x += 40, 100);
        world.addBody(o, engine::BodyType::Dynamic, bodies->fixtureDefs(name));
        objects.push_back(o);
        // At most 32 bodies are made, which bounds the time a large file can take.
        if (objects.size() >= 32) break;
    }
    for (int i = 0; i < 10; ++i) world.step(1000.0 / 60);
    // The body goes before its object, so that the world is not left holding a removed object.
    for (engine::DisplayObject* o : objects) {
        world.removeBody(o);
        o->removeSelf();
    }
    return 0;
}
