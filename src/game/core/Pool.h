#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BasePoolObject.h"

namespace engine {
class PhysicsBody;
class Random;
}  // namespace engine

namespace game {

class BaseView;
class Pool;
class PoolManager;
class ViewGroup;

// The game's pools as a whole, for the developer's overlay and for tuning the counts: the live
// pool managers and how many objects were made because a pool ran dry. The game context owns
// one; it outlives every manager registered with it.
class PoolRegistry {
public:
    PoolRegistry() = default;
    ~PoolRegistry();
    PoolRegistry(const PoolRegistry&) = delete;
    PoolRegistry& operator=(const PoolRegistry&) = delete;
    // Every live manager's pools, each as "name made/free".
    std::vector<std::string> summary() const;
    // Objects made since the registry was, by any of its pools, because one ran dry.
    long grown() const { return grown_; }
    // True while one of its pools makes a spare (Pool::Opts::spares): a class whose making
    // draws random numbers or registers with a ticker leaves that to onFirstUse then.
    bool preparing() const { return preparing_ != nullptr; }
    // While a spare of a pool whose parent is group is being made, the group hands the new
    // child here instead of taking it; false otherwise.
    bool park(ViewGroup* group, std::unique_ptr<BaseView>& child);

private:
    friend class Pool;
    friend class PoolManager;
    std::vector<const PoolManager*> live_;
    long grown_ = 0;
    Pool* preparing_ = nullptr;  // the pool making a spare, and where it goes
    std::unique_ptr<BaseView>* parked_ = nullptr;
};

// What a pool's factory hands back: an object its parent group already owns, or one the pool
// is to own (objects that are not views, or views made without a parent).
struct PoolItem {
    PoolItem(BasePoolObject* o) : obj(o) {}  // NOLINT: owned by its parent view group
    template <class T>
    PoolItem(std::unique_ptr<T> o) : obj(o.get()), owned(std::move(o)) {}  // NOLINT
    BasePoolObject* obj = nullptr;
    std::unique_ptr<BasePoolObject> owned;
};

// One kind of pooled object: made in advance, handed out last-in first-out, taken back.
class Pool {
public:
    using Factory = std::function<PoolItem(ViewGroup* parent, int index, const std::string& objType,
                                           const std::string& groupType, bool useIndex)>;
    struct Opts {
        ViewGroup* parent = nullptr;
        int count = 5;
        std::string objType = "default";
        std::string groupType = "default";
        bool useIndex = false;
        Factory onCreate;
        // Where the pool counts its growth; a manager's pools count in the manager's registry.
        PoolRegistry* registry = nullptr;
        // Objects made ahead for when the pool runs dry, so that growing allocates nothing. A
        // spare is made with the pool but nothing of it that play sees: its display object
        // waits outside every group, its bodies wait unmade, and what its class draws from
        // the random numbers or registers waits too (BasePoolObject::onFirstUse, see
        // PoolRegistry::preparing). Spares need a registry. The first acquire that finds the pool dry does all of that then,
        // where making the object would have done it, so play is the same with spares or
        // without. Only for classes that keep their making to those parts. With variants,
        // this many of each.
        int spares = 0;
        // How many variants the factory's index picks from, as frames or body shapes: an index
        // up to variants is that variant, a later one draws it (Random::next(variants)). Spares
        // are made for each variant, and the draw is made when one is used. 0: the index picks
        // nothing.
        int variants = 0;
        // The generator the factory draws its variants from; a manager's pools take the
        // manager's. Needed with variants and spares.
        engine::Random* random = nullptr;
    };

    explicit Pool(Opts opts);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    ViewGroup* parent = nullptr;
    int count = 5;
    std::string objType, groupType;
    bool useIndex = false;

    // An object ready to be placed; never null (the pool grows when it runs dry).
    BasePoolObject* acquire();
    // Takes an object back; taking it back twice does nothing.
    void recycle(BasePoolObject* obj);
    // Takes every object back, in order of making.
    void recycleAll();
    // Drops the stack and the object list; objects owned by their parent groups stay on screen
    // until those groups go.
    void destroy();
    int size() const { return static_cast<int>(objects_.size()); }
    const std::vector<BasePoolObject*>& objects() const { return objects_; }
    // Objects this pool made because it ran dry (a pool sized too small).
    long grown() const { return grown_; }
    int stackSize() const { return static_cast<int>(recycled_.size()); }
    // Spares made ahead and not yet used.
    int sparesLeft() const;

private:
    // A spare, with what play is yet to see of it.
    struct Spare {
        Spare();
        Spare(Spare&&) noexcept;
        Spare& operator=(Spare&&) noexcept;
        ~Spare();
        PoolItem item;
        std::unique_ptr<engine::DisplayObject> display;  // out of its group until first use
        engine::Group* home = nullptr;                   // the group it was made in
        std::unique_ptr<BaseView> child;                 // held back from the pool's parent
        std::vector<std::unique_ptr<engine::DisplayObject>> pieces;  // laid in the parent's group
        std::vector<std::function<void()>> held;         // its bodies and joints, made at first use
        int variant = 0;
    };
    BasePoolObject* makeObject(int index = 0);
    void makeSpare(int variant);
    // Out of the spares (fromSpare) or, none of the kind left, made now.
    BasePoolObject* useSpare(bool& fromSpare);
    static bool inRecycledCondition(const BasePoolObject* obj);

    Factory factory_;
    PoolRegistry* registry_ = nullptr;
    long grown_ = 0;
    std::vector<BasePoolObject*> objects_;
    std::vector<BasePoolObject*> recycled_;
    std::vector<std::unique_ptr<BasePoolObject>> owned_;
    int variants_ = 0;
    engine::Random* random_ = nullptr;
    std::vector<Spare> spares_;
};

// Named pools and named groups of pools.
class PoolManager {
public:
    // random picks the pool of a group (the game's one generator).
    PoolManager(PoolRegistry& registry, engine::Random& random);
    ~PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;
    // Each pool as "name made/free", in order of registration.
    void summarize(std::vector<std::string>& out) const;
    // Builds a pool under name; with a group, appends it to that group.
    Pool* registerPool(const std::string& name, Pool::Opts opts, const std::string& group = "");
    BasePoolObject* acquire(std::string_view name);
    // One pool of the group at random (each pool equally likely), then its acquire.
    BasePoolObject* acquireByGroup(std::string_view group);
    void recycle(std::string_view name, BasePoolObject* obj);
    // Without a name: every pool.
    void recycleAll(const std::string& name = "");
    void recycleByGroup(const std::string& group);
    void destroy(const std::string& name = "");
    void destroyAll();
    Pool* pool(std::string_view name) const;
    // The pools of a group; a name that is a pool is its own group.
    std::vector<Pool*> group(std::string_view name) const;

private:
    Pool& must(std::string_view name) const;
    PoolRegistry& registry_;
    engine::Random& random_;
    std::vector<std::pair<std::string, std::unique_ptr<Pool>>> pools_;  // in order of registration
    std::vector<std::pair<std::string, std::vector<Pool*>>> groups_;
};

}  // namespace game
