#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "engine/ImageSheet.h"
#include "engine/Shapes.h"
#include "engine/physics/Physics.h"
#include "game/core/PhysicObject.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"
#include "game/world/Bat.h"
#include "game/world/Leaf.h"
#include "game/world/Mace.h"
#include "game/world/Rock.h"
#include "game/world/Saw.h"
#include "game/world/Spider.h"
#include "game/core/Display.h"
#include "game/core/FPSManager.h"
#include "game/core/Globals.h"
#include "game/world/PhysicsData.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"

namespace world_test {

using namespace game;

// A stand-in for the hero: a dynamic circle of radius 16 (category 1, mask 14) of type "hero"
// that applies the hero's contact rules and writes down what the hero would report.
class HeroStandIn : public View {
public:
    struct Report {
        std::string event;  // "dead", "get_leaf", "hit_creatures", "landed"
        BasePoolObject* other = nullptr;
    };
    engine::PhysicsBody* body = nullptr;
    std::vector<Report> reports;
    int contacts = 0;  // every contact that began, whatever it was with

    void onCreate(const Options& options) override {
        (void)options;
        Props p;
        p.size = 32.f;
        view = Display::newRect(nullptr, -1000, -1000, p);
        engine::FixtureDef f;
        f.radius = 16.f;
        f.density = 2.f;
        f.friction = 100000.f;
        f.categoryBits = 1;
        f.maskBits = 14;
        body = engine::PhysicsWorld::current()->addBody(view, engine::BodyType::Dynamic, {f});
        body->setGravityScale(0.f);
        engine::Weak<HeroStandIn> self = engine::weak(this);
        body->onCollision = [self](engine::CollisionEvent& e) {
            if (HeroStandIn* h = self.get()) h->collision(e);
        };
        body->onPreCollision = [self](engine::PreCollisionEvent& e) {
            BasePoolObject* other = PhysicObject::ownerOf(e.other);
            if (other && other->tag != "rock_all" && other->tag != "rock_big") e.disable();
        };
    }

    // Puts the hero at rest at (x, y), awake, so its contacts are looked at in the next steps.
    void moveTo(float x, float y) {
        view->setPosition(x, y);
        body->setLinearVelocity(0, 0);
        body->setAwake(true);
    }
    void away() { moveTo(-1000, -1000); }

    int reportsAbout(const BasePoolObject* obj) const {
        int n = 0;
        for (const Report& r : reports) n += r.other == obj;
        return n;
    }

private:
    void collision(engine::CollisionEvent& e) {
        if (e.phase != engine::ContactPhase::Began) return;
        ++contacts;
        BasePoolObject* other = PhysicObject::ownerOf(e.other);
        if (!other) return;
        const std::string& tag = other->tag;
        if (tag == "rock_all" || tag == "rock_big") {
            reports.push_back({"landed", other});
        } else if (tag == "saw_all") {
            if (!other->hit) reports.push_back({"dead", other});
        } else if (tag == "leaf_all" || tag == "creature" || tag == "mace") {
            if (other->hit) return;
            other->hit = true;
            reports.push_back({tag == "leaf_all"   ? "get_leaf"
                               : tag == "creature" ? "hit_creatures"
                                                   : "dead",
                               other});
        }
    }
};

// The kinds of world object, as the game view's pools make them.
enum class Kind { Rock, Saw, Leaf, Bat, Spider, Mace };

struct KindCase {
    const char* label;
    Kind kind;
    const char* type;
    const char* tag;
    const char* name;  // frame and body name; empty for spiders and maces
};

inline const std::vector<KindCase>& allKinds() {
    static const std::vector<KindCase> kinds = {
        {"small rock", Kind::Rock, "rock_small", "rock_all", "rock_small_01"},
        {"three-cell rock", Kind::Rock, "rock_3cell", "rock_all", "rock_3cell_01"},
        {"big rock", Kind::Rock, "rock_big", "rock_all", "rock_big_02"},
        {"round saw", Kind::Saw, "saw_round", "saw_all", "saw_round_01"},
        {"long saw", Kind::Saw, "saw_long", "saw_all", "saw_long_01"},
        {"leaf", Kind::Leaf, "leaf_small", "leaf_all", "leaf_small"},
        {"bat", Kind::Bat, "bat", "creature", "bat"},
        {"spider", Kind::Spider, "spider", "creature", ""},
        {"mace", Kind::Mace, "mace", "mace", ""},
    };
    return kinds;
}

// A play screen's content layer on a virtual clock, with the physics world, the frame ticker
// and the body data, and a recycle handler that records every request.
struct World : testing_support::Clocked {
    engine::PhysicsWorld physics{rt};
    GameContext context{rt};
    FPSManager& fps = context.fps();
    std::unique_ptr<ViewGroup> content;
    std::vector<BasePoolObject*> recycleRequests;
    // What the game view does with a request; nothing when unset.
    std::function<void(BasePoolObject*)> takeBack;

    World() {
        rt.display = engine::Display::letterBox(1080, 1920, 320, 569);
        Screen::reset(rt.display);
        context.globals()._PHYSICS_DATA_ = PhysicsData::physicsData(0.25f);
        physics.start();
        ViewGroup::Opts o;
        o.context = &context;
        content = create<ViewGroup>(o);
    }
    ~World() { content.reset(); }

    RecycleHandler handler() {
        return RecycleHandler([this](const RecycleEvent& e) {
            recycleRequests.push_back(e.target);
            if (takeBack) takeBack(e.target);
        });
    }

    int requestsFor(const BasePoolObject* obj) const {
        int n = 0;
        for (const BasePoolObject* o : recycleRequests) n += o == obj;
        return n;
    }

    // One object of a kind, made as the game view's factories make it.
    BasePoolObject* make(const KindCase& k) {
        switch (k.kind) {
            case Kind::Rock:
                return addPhysic<Rock>(k);
            case Kind::Saw:
                return addPhysic<Saw>(k);
            case Kind::Leaf:
                return addPhysic<Leaf>(k);
            case Kind::Bat:
                return addPhysic<Bat>(k);
            case Kind::Spider:
                return addGroup<Spider>(k);
            case Kind::Mace:
                return addGroup<Mace>(k);
        }
        return nullptr;
    }
    template <class T>
    T* make(const char* type, const char* tag, const char* name = "") {
        return static_cast<T*>(make(KindCase{type, kindOf<T>(), type, tag, name}));
    }

    // A pool of a kind that takes back whatever asks to be recycled.
    std::unique_ptr<Pool> pool(const KindCase& k, int count) {
        Pool::Opts o;
        o.parent = content.get();
        o.count = count;
        o.objType = k.type;
        o.groupType = k.tag;
        o.onCreate = [this, k](ViewGroup*, int, const std::string&, const std::string&, bool) {
            return PoolItem(make(k));
        };
        auto p = std::make_unique<Pool>(o);
        Pool* raw = p.get();
        takeBack = [raw](BasePoolObject* obj) { raw->recycle(obj); };
        return p;
    }

    HeroStandIn* hero() {
        if (!hero_) {
            Options o;
            o.type = "hero";
            o.parent = content.get();
            hero_ = add<HeroStandIn>(o);
        }
        return hero_;
    }

    // Places an object as a block does: position, attribute, resume.
    static void place(BasePoolObject* obj, float x, float y, int attribute) {
        auto* p = dynamic_cast<Placeable*>(obj);
        p->setPosition(x, y);
        p->setAttribute(attribute);
        obj->resume();
    }

    // One step of the game view's walk: the world speed, then the update.
    void walk(BasePoolObject* obj, float speed) {
        auto* v = dynamic_cast<BaseView*>(obj);
        v->updateSpeed(speed);
        v->update(fps.lastDt() > 0 ? fps.lastDt() : static_cast<float>(frameMs / 1000.0));
    }

private:
    template <class T>
    static Kind kindOf();
    template <class T>
    T* addPhysic(const KindCase& k) {
        PhysicObject::Opts o;
        o.parent = content.get();
        o.type = k.type;
        o.tag = k.tag;
        o.name = k.name;
        o.x = Screen::WIDTH + 200.f;
        o.onRecycle = handler();
        return add<T>(o);
    }
    template <class T>
    T* addGroup(const KindCase& k) {
        Options o;
        o.parent = content.get();
        o.type = k.type;
        o.tag = k.tag;
        o.onRecycle = handler();
        return add<T>(o);
    }
    HeroStandIn* hero_ = nullptr;
};

template <>
inline Kind World::kindOf<Rock>() {
    return Kind::Rock;
}
template <>
inline Kind World::kindOf<Saw>() {
    return Kind::Saw;
}
template <>
inline Kind World::kindOf<Leaf>() {
    return Kind::Leaf;
}
template <>
inline Kind World::kindOf<Bat>() {
    return Kind::Bat;
}
template <>
inline Kind World::kindOf<Spider>() {
    return Kind::Spider;
}
template <>
inline Kind World::kindOf<Mace>() {
    return Kind::Mace;
}

// Every display object that has to be shown or hidden with the object.
inline std::vector<engine::DisplayObject*> piecesOf(BasePoolObject* obj) {
    std::vector<engine::DisplayObject*> out{obj->displayObject()};
    if (auto* s = dynamic_cast<Spider*>(obj)) {
        out.push_back(s->string);
        out.push_back(s->spider);
    } else if (auto* m = dynamic_cast<Mace*>(obj)) {
        for (engine::Image* link : m->links) out.push_back(link);
    }
    return out;
}

inline std::vector<engine::PhysicsBody*> bodiesOf(BasePoolObject* obj) {
    if (auto* p = dynamic_cast<PhysicObject*>(obj)) return {p->body};
    if (auto* s = dynamic_cast<Spider*>(obj)) return {s->body};
    std::vector<engine::PhysicsBody*> out;
    if (auto* m = dynamic_cast<Mace*>(obj))
        for (engine::Image* link : m->links) out.push_back(static_cast<engine::PhysicsBody*>(link->body));
    return out;
}

// Where an object is along x for scrolling, and the limit it recycles below.
inline float scrollX(BasePoolObject* obj) {
    if (auto* s = dynamic_cast<Spider*>(obj)) return s->spider->x;
    if (auto* m = dynamic_cast<Mace*>(obj)) return m->anchorX();
    return obj->displayObject()->x;
}
inline float recycleLimit(BasePoolObject* obj) {
    if (auto* s = dynamic_cast<Spider*>(obj)) return s->offset;
    if (auto* m = dynamic_cast<Mace*>(obj)) return m->offset;
    return static_cast<PhysicObject*>(obj)->offset;
}

// The untrimmed size of an atlas frame.
inline const engine::SheetFrame& frameOf(const std::string& name) {
    auto sheet = engine::ImageSheet::get("asset.images.sprite");
    const engine::SheetFrame* f = sheet->frame(sheet->indexOf(name));
    static const engine::SheetFrame none{};
    return f ? *f : none;
}

// A collision event of the object's display object with another, as the world delivers it.
inline engine::CollisionEvent contact(engine::DisplayObject* target, engine::DisplayObject* other, float x,
                                      float y, engine::ContactPhase phase = engine::ContactPhase::Began) {
    engine::CollisionEvent e;
    e.phase = phase;
    e.target = target;
    e.other = other;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace world_test
