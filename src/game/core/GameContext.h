#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/Pool.h"

namespace engine {
class Runtime;
class SceneManager;
}  // namespace engine

namespace game {

class Achievements;
class Alert;
class FacebookManager;
class FPSManager;
class GameService;
struct Globals;
class Navigator;
class ParticleManager;
class Preferences;
class RatingManager;
class RunLedger;
class SQLiteManager;
class Score;
class SoundManager;
class User;

// What the game's screens and objects share. Whoever stands the game up (the simulator, a test
// fixture) makes one on its runtime and drops it before the runtime. Everything it holds is
// made with it and goes with it, scenes before the ticker their views listen to; nothing in it
// is made on first use; the player's records are read once at start (loadRecords), before any
// screen shows them. The game's objects are handed it and never reach for it: a scene gets it
// from the navigator that makes the scene, a view from its options or else from its parent.
class GameContext {
public:
    // documents: the folder of the preferences file and the database's working copy; empty
    // means the documents directory as it is when they are read or written.
    explicit GameContext(engine::Runtime& rt, const std::string& documents = "");
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The runtime the game runs on; it outlives the context.
    engine::Runtime& runtime() const { return runtime_; }
    // The developer modes, the level count and the body data start-up chose for this game.
    Globals& globals() { return *globals_; }
    const Globals& globals() const { return *globals_; }

    // The ticker subscribes to the runtime's frame event when first asked for, so its place
    // among the runtime's frame listeners is where the game first needs it.
    FPSManager& fps();
    engine::SceneManager& scenes() { return *scenes_; }
    Navigator& nav() { return *nav_; }
    // Every pool manager of the game registers here.
    PoolRegistry& pools() { return pools_; }
    // The hero's particle effects.
    ParticleManager& particles() { return *particles_; }
    // The game's sounds, over the player's switches in the preferences; loaded at the splash.
    SoundManager& sound() { return *sound_; }

    // The player's records: the settings file, the database and its two tables, and the one
    // place that writes a run's end into them.
    Preferences& prefs() { return *prefs_; }
    SQLiteManager& database() { return *database_; }
    User& user() { return *user_; }
    Score& score() { return *score_; }
    RunLedger& ledger() { return *ledger_; }
    // The best score the high-score badges show: one value for every badge, from 0, for as
    // long as the game runs.
    double& highScoreBest() { return highScoreBest_; }
    // Reads the preferences, the player's row and the saved runs, from the documents directory
    // as it is now. Start-up calls it once; nothing reads them later during play.
    void loadRecords();

    // The message boxes on screen: each is held here from its show until it is dismissed or
    // closed (Alert::show and Alert's own release are the only writers).
    std::vector<std::unique_ptr<Alert>>& alerts() { return alerts_; }

    // The game network of the runtime's store, and the achievements sent to it.
    GameService& gameService() { return *gameService_; }
    Achievements& achievements() { return *achievements_; }
    // Sharing the game.
    FacebookManager& facebook() { return *facebook_; }
    // The heart buttons' store page.
    RatingManager& rating() { return *rating_; }

private:
    engine::Runtime& runtime_;
    std::unique_ptr<Globals> globals_;
    // Ahead of the scenes, so that it goes after them: their pool managers leave it as they go.
    PoolRegistry pools_;
    std::unique_ptr<FPSManager> fps_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<SQLiteManager> database_;
    std::unique_ptr<User> user_;
    std::unique_ptr<Score> score_;
    std::unique_ptr<RunLedger> ledger_;
    std::unique_ptr<Achievements> achievements_;
    std::unique_ptr<GameService> gameService_;
    std::unique_ptr<FacebookManager> facebook_;
    std::unique_ptr<RatingManager> rating_;
    std::unique_ptr<ParticleManager> particles_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<engine::SceneManager> scenes_;
    std::unique_ptr<Navigator> nav_;
    std::vector<std::unique_ptr<Alert>> alerts_;
    double highScoreBest_ = 0;
};

// For what is handed a context after it is made (the scenes).
class HasContext {
public:
    virtual ~HasContext() = default;
    void setContext(GameContext& c) { context_ = &c; }
    // Stops with the fix when no context was handed over.
    GameContext& context() const;
    // Its context's runtime, likewise.
    engine::Runtime& runtime() const;

private:
    GameContext* context_ = nullptr;
};

// A missing context is a programming error: this names the fix and stops, in every build
// type. `who` says what went without one.
[[noreturn]] void noContext(const char* who);
// The class name of a type as written in code, for such messages.
std::string readableName(const std::type_info& type);

}  // namespace game
