/*
 * Keeps a chain of pooled levels running end to end, with each level's callbacks deciding what
 * comes next. renderLevel looks a level up in LevelDb, takes an object from the pool, fills it and
 * lists it in levelList. update walks that list; a level that reports itself shown brings in its
 * successor, and one that reports itself passed leaves the list and returns to the pool. Because
 * those reports can arrive while update is walking, entries are emptied first and erased only once
 * no walk is running.
 */
#include "game/level/LevelBuilder.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/level/LevelDb.h"
#include "game/core/Fatal.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"
#include "game/core/Screen.h"

namespace game {

namespace {
constexpr size_t kLevelSlots = 4;

void traceLevel(const char* event, int level) {
    if (engine::Trace::isOpen()) engine::Trace::emit("level", {{"event", event}, {"level", level}});
}
}  // namespace

LevelBuilder::LevelBuilder(const Options& options) {
    if (!options.poolManager) fatal("Level Builder: pool manager is not set");
    if (!options.random) fatal("Level Builder: random generator is not set");
    random = options.random;
    poolManager = options.poolManager;
    left = options.left.value_or(Screen::LEFT);
    bottom = options.bottom.value_or(Screen::BOTTOM);
    onFinishLevel = options.onFinishLevel;
    onFinishAllLevels = options.onFinishAllLevels;
    blocks = options.blocks;
    globals = options.globals;
    maxLevel = LevelDb::maxLevel(globals);
    levelList.reserve(kLevelSlots);
}

void LevelBuilder::reset() {
    levelList.clear();
    currentShowLevel = nullptr;
}

void LevelBuilder::renderLevel(int n, std::optional<float> leftPx, std::optional<float> bottomPx) {
    // With _MAX_LEVEL_ at 16, both 17 and 40 become 17, so the stream goes on repeating the final
    // level instead of running out of records.
    if (n > globals._MAX_LEVEL_) n = globals._MAX_LEVEL_ + 1;
    std::optional<LevelRecord> record = LevelDb::get(n, globals);
    if (!record) {
        engine::Log::debug("Level Builder: level " + std::to_string(n) + " not exist");
        return;
    }
    auto* level = dynamic_cast<Level*>(poolManager->acquire("level"));
    if (!level) fatal("Level Builder: the pool \"level\" hands out something that is not a level");
    level->resume();
    Level::SetOptions so;
    so.levelId = record->id;
    so.levelNum = n;
    so.speed = speed;
    so.levelData = *record;
    so.blocks = blocks;
    // Points at this builder's own copy, and the handlers below capture this, so the builder has
    // to outlive each level's use of them.
    so.globals = &globals;
    so.random = random;
    so.onLevelShown = LevelHandler([this](const LevelEvent& e) { onLevelShown(e); });
    so.onLevelPassed = LevelHandler([this](const LevelEvent& e) { onLevelPassed(e); });
    level->set(so);

    // A second level under the same id (the final level, again and again) takes the place of
    // the first, which is then no longer updated.
    bool replaced = false;
    for (Entry& e : levelList) {
        if (e.level && e.id == record->id) {
            e.level = level;
            replaced = true;
            break;
        }
    }
    if (!replaced) levelList.push_back(Entry{record->id, level});
    currentShowLevel = level;
    traceLevel("laid_out", n);
    level->renderLevel(leftPx, bottomPx.value_or(bottom));
}

void LevelBuilder::update(float dt) {
    // A depth count rather than a flag, so a nested update does not erase entries under the outer
    // walk.
    ++updating_;
    // By index: a level put into play during the walk is tested in the same frame.
    for (size_t i = 0; i < levelList.size(); ++i)
        if (Level* l = levelList[i].level) l->update(dt);
    if (--updating_ == 0) dropEmptyEntries();
}

void LevelBuilder::updateSpeed(float newSpeed) {
    speed = newSpeed;
    for (const Entry& e : levelList)
        if (e.level) e.level->updateSpeed(newSpeed);
}

bool LevelBuilder::loadLevel(int n) {
    if (LevelDb::get(n, globals)) return true;
    engine::Log::debug("Level Builder: level " + std::to_string(n) + " not exist");
    return false;
}

Level* LevelBuilder::level(const std::string& id) const {
    for (const Entry& e : levelList)
        if (e.level && e.id == id) return e.level;
    return nullptr;
}

void LevelBuilder::onLevelShown(const LevelEvent& event) {
    traceLevel("shown", event.levelNum);
    // When level 3 is shown, level 4 starts at its right edge; loadLevel then only checks for
    // level 5 and logs when there is none.
    renderLevel(event.levelNum + 1, event.target->getRightPx());
    loadLevel(event.levelNum + 2);
}

void LevelBuilder::onLevelPassed(const LevelEvent& event) {
    Level* level = event.target;
    const int num = level->levelNum;
    traceLevel("passed", num);
    if (onFinishLevel)
        onFinishLevel(LevelEvent{level, num});
    else
        engine::Log::debug("Level Builder: level passed handler is not set");
    // Emptied, not erased: during update an erase would shift later entries down and the walk by
    // index would skip one.
    for (Entry& e : levelList)
        if (e.level == level) e.level = nullptr;
    if (updating_ == 0) dropEmptyEntries();
    poolManager->recycle("level", level);
    // The final stretch has a number above maxLevel, so passing it, however often, does not report
    // the end again.
    if (num == maxLevel) {
        if (onFinishAllLevels)
            onFinishAllLevels(AllLevelsEvent{level, num});
        else
            engine::Log::debug("Level Builder: level passed handler is not set");
    }
}

void LevelBuilder::dropEmptyEntries() {
    levelList.erase(
        std::remove_if(levelList.begin(), levelList.end(), [](const Entry& e) { return e.level == nullptr; }),
        levelList.end());
}

}  // namespace game
