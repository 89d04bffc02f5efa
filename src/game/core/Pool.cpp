/*
 * Keeps game objects for reuse, so that play seldom has to make one. A pool makes its objects up
 * front and stacks them; acquire pops one, and recycle hides it and pushes it back. When the stack
 * runs dry, the pool brings in a spare, an object made earlier and taken off the screen, or else
 * calls its factory. A manager finds pools by name or group, and its registry lists the live
 * managers and tells the parent group which child belongs to a spare being made.
 */
#include "game/core/Pool.h"

#include <algorithm>
#include <sstream>

#include "engine/DisplayObject.h"
#include "engine/Group.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/physics/Physics.h"
#include "game/core/Fatal.h"
#include "game/core/ViewGroup.h"

namespace game {

Pool::Pool(Opts opts)
    : parent(opts.parent),
      count(opts.count),
      objType(opts.objType),
      groupType(opts.groupType),
      useIndex(opts.useIndex),
      factory_(std::move(opts.onCreate)),
      registry_(opts.registry),
      variants_(std::max(opts.variants, 0)),
      random_(opts.random) {
    // Without variants there is still one kind. Three spares thus mean 3 objects, or 3 * 4 = 12
    // with four variants.
    const int kinds = std::max(variants_, 1);
    const size_t spares = static_cast<size_t>(std::max(opts.spares, 0) * kinds);
    // Room for every object the pool may come to hold, so that using a spare allocates nothing.
    const size_t room = static_cast<size_t>(std::max(count, 0)) + spares;
    objects_.reserve(room);
    recycled_.reserve(room);
    // Each new object goes straight through recycle, so it starts on the stack in the same state
    // as a returned one. A factory that makes nothing leaves the pool smaller than count.
    for (int i = 0; i < count; ++i) {
        BasePoolObject* o = makeObject();
        if (o) recycle(o);
    }
    if (spares && variants_ && !random_) fatal("Pool: spares of " + objType + " have variants to draw and no generator");
    spares_.reserve(spares);
    for (int i = 0; i < opts.spares; ++i)
        for (int v = 1; v <= kinds; ++v) makeSpare(variants_ ? v : 0);
}

Pool::Spare::Spare() : item(static_cast<BasePoolObject*>(nullptr)) {}
Pool::Spare::Spare(Spare&&) noexcept = default;
Pool::Spare& Pool::Spare::operator=(Spare&&) noexcept = default;
// The view goes before its display object, which would otherwise tell a deleted owner.
Pool::Spare::~Spare() {
    child.reset();
    item.owned.reset();
    display.reset();
    pieces.clear();
}

Pool::~Pool() { destroy(); }

// Moves a child into the spare being made instead of letting it join its group. It answers false
// and leaves the child alone when no spare is being made, when the group is not the pool's parent,
// or when a child is already parked.
bool PoolRegistry::park(ViewGroup* group, std::unique_ptr<BaseView>& child) {
    if (!preparing_ || !parked_ || group != preparing_->parent || *parked_) return false;
    *parked_ = std::move(child);
    return true;
}

// Used spares stay in the vector as emptied slots, so only slots that still have an object count.
int Pool::sparesLeft() const {
    int n = 0;
    for (const Spare& s : spares_) n += s.item.obj ? 1 : 0;
    return n;
}

// Makes an object through the normal factory, then takes it and its pieces out of their groups.
// The spare records what useSpare needs to put everything back.
void Pool::makeSpare(int variant) {
    if (!factory_) return;
    if (!registry_) fatal("Pool: spares of " + objType + " need a registry to be made in");
    Spare spare;
    spare.variant = variant;
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    // Without variants the index is only counted on: the spare's is the one it will have. With
    // them, the variant's own index makes that variant without a draw.
    const int index = variant ? variant : static_cast<int>(objects_.size() + spares_.size()) + 1;
    engine::Group* pieces = parent ? parent->group() : nullptr;
    const int piecesBefore = pieces ? pieces->numChildren() : 0;
    // These two pointers make park divert the child, and holdNew collects the world's work in the
    // spare for useSpare to run later. All are cleared right after the factory call, so later
    // objects are added as usual.
    registry_->preparing_ = this;
    registry_->parked_ = &spare.child;
    if (world) world->holdNew(&spare.held);
    PoolItem item = factory_(parent, index, objType, groupType, useIndex);
    if (world) world->holdNew(nullptr);
    registry_->preparing_ = nullptr;
    registry_->parked_ = nullptr;
    if (!item.obj) return;
    spare.item.obj = item.obj;
    spare.item.owned = std::move(item.owned);
    // What it laid straight into its parent's group (a mace's links, a spider's thread) leaves
    // it too, in order.
    if (pieces) {
        // Each release shifts the rest down, so the index stays the same. With 4 children before
        // and 6 after, child 4 is released twice.
        while (pieces->numChildren() > piecesBefore)
            spare.pieces.push_back(pieces->release(pieces->child(piecesBefore)));
        pieces->keepRoom(static_cast<int>(spare.pieces.size()));
    }
    // Made in the stage (or some other group) like any object, it leaves it until first use.
    if (engine::DisplayObject* d = item.obj->displayObject(); d && d->parent()) {
        spare.home = d->parent();
        spare.display = spare.home->release(d);
        // A parked child returns through its parent's adopt instead, and the room for that is kept
        // below.
        if (!spare.child) spare.home->keepRoom(1);
    }
    if (spare.child && parent) {
        parent->keepRoom(1);
        if (parent->group()) parent->group()->keepRoom(1);
    }
    // Each spare adds at most one owned object when used. With 5 owned and 2 spares stored, room
    // for 5 + 2 + 1 = 8 covers them and this one.
    if (spare.item.owned) owned_.reserve(owned_.size() + spares_.size() + 1);
    spares_.push_back(std::move(spare));
}

// Brings a spare into play, or makes an object if no spare fits. fromSpare tells the caller which
// of the two happened.
BasePoolObject* Pool::useSpare(bool& fromSpare) {
    fromSpare = false;
    const int index = static_cast<int>(objects_.size()) + 1;
    int variant = 0;
    // With three variants, the first three objects get 1, 2 and 3 in turn, and later ones are
    // drawn from 1 to 3.
    if (variants_) {
        // The factory's own draw, made where it would have made it.
        variant = index <= variants_ ? index : random_->next(variants_);
    }
    Spare* found = nullptr;
    // Searching from the front uses spares in the order they were made. Without variants this
    // keeps the numbering: after 5 objects the first spare was made as number 6 and is used as
    // number 6.
    for (Spare& s : spares_) {
        if (s.item.obj && s.variant == variant) {
            found = &s;
            break;
        }
    }
    // None left: the object is made now, of the variant already drawn.
    if (!found) return makeObject(variant ? variant : index);
    fromSpare = true;
    Spare& s = *found;
    BasePoolObject* obj = s.item.obj;
    // What making it would have done now: its own draws and registrations, its bodies, then
    // its place on the screen.
    obj->onFirstUse();
    for (auto& step : s.held) step();
    if (!s.pieces.empty() && parent && parent->group())
        for (auto& piece : s.pieces) parent->group()->insertKept(std::move(piece));
    // A view that was parked goes back to its parent together with its display object. A display
    // object without one returns to the group it was taken from.
    if (s.child && parent) {
        parent->adopt(std::move(s.child), std::move(s.display));
    } else if (s.display && s.home) {
        s.home->insertKept(std::move(s.display));
    }
    if (s.item.owned) owned_.push_back(std::move(s.item.owned));
    objects_.push_back(obj);
    // Emptying the slot instead of erasing it avoids shifting the other spares, and its null
    // object makes later searches skip it.
    s = Spare();
    return obj;
}

BasePoolObject* Pool::makeObject(int index) {
    if (!factory_) {
        engine::Log::debug("Reusable Obj Creation is not implemented");
        return nullptr;
    }
    // An index of 0 or less asks for the next number, one more than the objects held so far.
    if (index <= 0) index = static_cast<int>(objects_.size()) + 1;
    PoolItem item = factory_(parent, index, objType, groupType, useIndex);
    if (!item.obj) return nullptr;
    if (item.owned) owned_.push_back(std::move(item.owned));
    objects_.push_back(item.obj);
    // Room for every object to come back, made now rather than when the last one does.
    if (recycled_.capacity() < objects_.capacity()) recycled_.reserve(objects_.capacity());
    return item.obj;
}

// An object may be handed out again only if it is marked recycled, is paused and shows nothing.
// One without a display object passes the last test.
bool Pool::inRecycledCondition(const BasePoolObject* obj) {
    if (!obj->hasRecycled || !obj->isPause) return false;
    const engine::DisplayObject* d = obj->displayObject();
    return !(d && d->isVisible);
}

BasePoolObject* Pool::acquire() {
    BasePoolObject* obj = nullptr;
    // The object recycled last is tried first. Entries that are not in the recycled state are
    // popped and passed over.
    while (!recycled_.empty() && !obj) {
        BasePoolObject* top = recycled_.back();
        recycled_.pop_back();
        if (inRecycledCondition(top)) {
            obj = top;
        } else if (engine::Log::enabled()) {
            engine::Log::debug("Pool contains not-recycled object: " + top->type);
        }
    }
    if (!obj) {
        bool fromSpare = false;
        obj = useSpare(fromSpare);
        // Using a spare counts as growth too, because the stack was empty either way.
        ++grown_;
        if (registry_) ++registry_->grown_;
        // A pool that runs dry during play is worth knowing about when tuning the counts.
        if (engine::Log::enabled())
            engine::Trace::emit("pool",
                                {{"pool", objType}, {"event", "grew"}, {"size", size()}, {"spare", fromSpare}});
    }
    if (!obj) fatal("Pool: no object of type " + objType + " could be made");
    // Clearing the mark lets a later recycle accept the object. Acquiring does not resume it, so a
    // reused object is still paused and hidden when the caller gets it.
    obj->hasRecycled = false;
    return obj;
}

void Pool::recycle(BasePoolObject* obj) {
    if (!obj || obj->hasRecycled) return;
    // The mark is set before the hooks run, so a nested or repeated call returns early and the
    // object is never stacked twice.
    obj->hasRecycled = true;
    obj->preRecycle();
    recycled_.push_back(obj);
    obj->postRecycle();
}

void Pool::recycleAll() {
    // Objects already on the stack lose their mark first, or recycle would skip them after the
    // stack is cleared. The stack is then rebuilt in creation order, so the object made last is
    // acquired next.
    for (BasePoolObject* o : recycled_) o->hasRecycled = false;
    recycled_.clear();
    for (size_t i = 0; i < objects_.size(); ++i) recycle(objects_[i]);
}

void Pool::destroy() {
    spares_.clear();
    recycled_.clear();
    objects_.clear();
    // The owned objects go last, after the lists of plain pointers to them have been emptied.
    owned_.clear();
}

PoolRegistry::~PoolRegistry() {
    // A manager that outlived its registry would count into freed memory.
    if (!live_.empty()) fatal("PoolRegistry: destroyed before its pool managers; make it first, drop it last");
}

std::vector<std::string> PoolRegistry::summary() const {
    std::vector<std::string> out;
    for (const PoolManager* m : live_) m->summarize(out);
    return out;
}

PoolManager::PoolManager(PoolRegistry& registry, engine::Random& random)
    : registry_(registry), random_(random) {
    // The registry keeps a plain pointer that the destructor removes, so the registry must outlive
    // the manager.
    registry_.live_.push_back(this);
}

PoolManager::~PoolManager() {
    auto& live = registry_.live_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void PoolManager::summarize(std::vector<std::string>& out) const {
    // An entry reads as name, size and stack size, such as "rock 12/5".
    for (const auto& [name, pool] : pools_)
        out.push_back(name + " " + std::to_string(pool->size()) + "/" + std::to_string(pool->stackSize()));
}

Pool* PoolManager::registerPool(const std::string& name, Pool::Opts opts, const std::string& groupName) {
    // The registry is always the manager's own, while a generator set in the options is kept and
    // the manager's is only the fallback.
    opts.registry = &registry_;
    if (!opts.random) opts.random = &random_;
    auto pool = std::make_unique<Pool>(std::move(opts));
    // The address is taken before ownership moves into the list. It stays valid when the list
    // grows, since the pool itself does not move.
    Pool* raw = pool.get();
    bool replaced = false;
    for (auto& [n, p] : pools_) {
        if (n == name) {
            p = std::move(pool);
            replaced = true;
        }
    }
    if (!replaced) pools_.emplace_back(name, std::move(pool));
    if (!groupName.empty()) {
        for (auto& [g, list] : groups_) {
            if (g == groupName) {
                list.push_back(raw);
                return raw;
            }
        }
        groups_.emplace_back(groupName, std::vector<Pool*>{raw});
    }
    return raw;
}

Pool* PoolManager::pool(std::string_view name) const {
    for (const auto& [n, p] : pools_)
        if (n == name) return p.get();
    return nullptr;
}

Pool& PoolManager::must(std::string_view name) const {
    Pool* p = pool(name);
    if (!p) fatal("PoolManager: unknown pool " + std::string(name));
    return *p;
}

// The list is returned by value, and an unknown name gives an empty one. recycleByGroup therefore
// does nothing for such a name, while acquireByGroup stops the program.
std::vector<Pool*> PoolManager::group(std::string_view name) const {
    // A pool's own name is a group of that pool alone.
    if (Pool* p = pool(name)) return {p};
    for (const auto& [g, list] : groups_)
        if (g == name) return list;
    return {};
}

BasePoolObject* PoolManager::acquire(std::string_view name) { return must(name).acquire(); }

BasePoolObject* PoolManager::acquireByGroup(std::string_view groupName) {
    // Pointing at the stored list avoids the copy that group would make on each acquire.
    const std::vector<Pool*>* list = nullptr;
    Pool* single = pool(groupName);
    if (!single) {
        for (const auto& [g, l] : groups_)
            if (g == groupName) list = &l;
    }
    if (single) return single->acquire();
    if (!list || list->empty()) fatal("PoolManager: unknown group " + std::string(groupName));
    // The draw starts at 1, so with three pools a pick of 3 takes the entry at index 2.
    int pick = random_.next(static_cast<int>(list->size()));
    return (*list)[static_cast<size_t>(pick - 1)]->acquire();
}

void PoolManager::recycle(std::string_view name, BasePoolObject* obj) { must(name).recycle(obj); }

void PoolManager::recycleAll(const std::string& name) {
    // An empty name means every pool, while a name that is not registered stops the program.
    if (!name.empty()) {
        must(name).recycleAll();
        return;
    }
    for (auto& [n, p] : pools_) p->recycleAll();
}

void PoolManager::recycleByGroup(const std::string& groupName) {
    for (Pool* p : group(groupName)) p->recycleAll();
}

void PoolManager::destroy(const std::string& name) {
    if (name.empty()) {
        destroyAll();
        return;
    }
    for (size_t i = 0; i < pools_.size(); ++i) {
        if (pools_[i].first != name) continue;
        Pool* raw = pools_[i].second.get();
        // Groups hold plain pointers, so the pool leaves them before it is freed. A group emptied
        // this way stays listed, and acquireByGroup treats it as unknown.
        for (auto& [g, list] : groups_) list.erase(std::remove(list.begin(), list.end(), raw), list.end());
        pools_.erase(pools_.begin() + static_cast<long>(i));
        return;
    }
}

void PoolManager::destroyAll() {
    // The groups go first because they point into the pools.
    groups_.clear();
    pools_.clear();
}

}  // namespace game
