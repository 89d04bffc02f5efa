#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Shapes.h"
#include "engine/Tracked.h"
#include "game/core/Handler.h"
#include "game/core/ObjectKind.h"

namespace engine {
class DisplayObject;
class Group;
class Runtime;
}  // namespace engine

namespace game {

class BasePoolObject;
class GameContext;
class ViewGroup;

struct RecycleEvent {
    BasePoolObject* target = nullptr;
};
using RecycleHandler = Handler<RecycleEvent>;

// Display properties set after construction ({engine::Prop::X, 20} ...); applied in order, so
// later entries win.
struct ViewData {
    std::vector<std::pair<engine::Prop, float>> values;
    ViewData() = default;
    ViewData(std::initializer_list<std::pair<engine::Prop, float>> v) : values(v) {}
    bool empty() const { return values.empty(); }
};

// The one record of named optional values every object is made from. A class that needs
// more names derives its own `Opts` from this and reads them in its onCreate.
struct Options {
    virtual ~Options() = default;
    std::string type = "default";
    std::string tag = "default";
    bool isPause = false;
    RecycleHandler onRecycle;
    // What the object shares with the rest of the game; a view without one takes its parent's.
    GameContext* context = nullptr;

    // Views.
    ViewGroup* parent = nullptr;
    std::string id;
    std::string frameName;
    std::string sheetName = "asset.images.sprite";
    float speed = 0.f;
    float speedScale = 1.f;
    bool shouldUpdateChildrenSpeed = true;
    // An animated sprite over the atlas (View); empty for none.
    std::vector<engine::Sequence> sprite;
    // An existing display object to adopt (View) or display group (ViewGroup).
    engine::DisplayObject* view = nullptr;
    engine::Group* group = nullptr;
    ViewData viewData;
};

// The root of every game object: what pools need (type, tag, pause, hit, recycling).
// Objects are made with create<T>(opts) or, for views with a parent, add<T>(opts).
class BasePoolObject : public engine::Tracked {
public:
    using Opts = Options;
    ~BasePoolObject() override = default;

    std::string type = "default";
    std::string tag = "default";
    // type and tag as enumerations, read from them once when the object is made.
    ObjectKind kind = ObjectKind::Other;
    ObjectTag tagKind = ObjectTag::Other;
    bool isPause = false;
    bool hit = false;
    RecycleHandler recycleHandler;
    // Owned by the pool that holds the object: true while it waits on the pool's stack.
    bool hasRecycled = false;

    virtual void init(const Options& options) { (void)options; }
    virtual void pause() { isPause = true; }
    virtual void resume() { isPause = false; }
    // Moves the display object to just past the screen's right edge and clears hit.
    virtual void reset();
    // Hands the object to its recycle handler.
    void recycle();
    virtual void preRecycle() {}
    virtual void postRecycle() {}
    // A pool's spare, made ahead while PoolRegistry::preparing(), does here what its making left for
    // its first use (random draws, registrations), in the order the making would have.
    virtual void onFirstUse() {}

    // Whether a view group already owns this object (pools own the others they make).
    virtual bool ownedByParent() const { return false; }
    // The display object, for views; null otherwise.
    virtual engine::DisplayObject* displayObject() const { return nullptr; }

    // The common part of construction, before init.
    void setCommon(const Options& options);

    // The game context this object was made with (or inherited from its parent view); stops
    // with the fix when it has none.
    GameContext& context() const;
    bool hasContext() const { return context_ != nullptr; }
    // Its context's runtime; stops with the fix when it has no context.
    engine::Runtime& runtime() const;

private:
    GameContext* context_ = nullptr;
};

// Makes an object of class T from its options: common fields, then init (which runs the
// class's onCreate). A view made this way with a parent is not yet the parent's child: use
// add<T> for that.
template <class T>
std::unique_ptr<T> create(const typename T::Opts& options) {
    std::unique_ptr<T> obj(new T());
    obj->setCommon(options);
    obj->init(options);
    return obj;
}

template <class T>
std::unique_ptr<T> create() {
    return create<T>(typename T::Opts{});
}

}  // namespace game
