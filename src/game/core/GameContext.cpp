/*
 * Builds and tears down the services one game shares, and stops the program when something asks
 * for a context it was never given. The constructor makes the services in dependency order, then
 * joins those that need each other or the context itself. Loading the player's records is a
 * separate step, so making a context does not read them here. The destructor drops the services by
 * hand, because some still use others while they go.
 */
#include "game/core/GameContext.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/core/FPSManager.h"
#include "game/core/Fatal.h"
#include "game/core/Globals.h"
#include "game/fx/ParticleManager.h"
#include "game/persist/Preferences.h"
#include "game/persist/RunLedger.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"
#include "game/screens/Navigator.h"
#include "game/services/Achievements.h"
#include "game/services/FacebookManager.h"
#include "game/services/GameService.h"
#include "game/services/GameServiceManager.h"
#include "game/services/RatingManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/Alert.h"

namespace game {

// Members are made in the order the class declares them, whatever the order written here. A
// service passed to another must therefore be declared above it, as the ledger's four arguments
// are.
GameContext::GameContext(engine::Runtime& rt, const std::string& documents)
    : runtime_(rt),
      globals_(std::make_unique<Globals>()),
      fps_(std::make_unique<FPSManager>(rt)),
      prefs_(std::make_unique<Preferences>(documents)),
      database_(std::make_unique<SQLiteManager>("", documents)),
      user_(std::make_unique<User>(*database_)),
      score_(std::make_unique<Score>(*database_)),
      ledger_(std::make_unique<RunLedger>(*prefs_, *database_, *score_, *user_)),
      achievements_(std::make_unique<Achievements>(
          rt, Achievements::tableFor(rt.platform().platformName, rt.platform().store), *prefs_)),
      gameService_(GameServiceManager::makeFor(rt.platform().store, achievements_.get())),
      facebook_(std::make_unique<FacebookManager>()),
      rating_(std::make_unique<RatingManager>(rt, *prefs_)),
      particles_(std::make_unique<ParticleManager>(rt)),
      sound_(std::make_unique<SoundManager>(rt, *prefs_)),
      scenes_(std::make_unique<engine::SceneManager>(rt)),
      nav_(std::make_unique<Navigator>(*scenes_, *this)) {
    // The game service was made with a pointer to the achievements, so the link back can only be
    // set once both exist.
    achievements_->useService(*gameService_);
    gameService_->setContext(*this);
    facebook_->setContext(*this);
    nav_->registerScenes();
}

// Preferences that are already loaded are kept, while the user and the score are loaded again on
// every call.
void GameContext::loadRecords() {
    if (!prefs_->hasLoaded()) prefs_->loadPreferences();
    user_->load();
    score_->load();
}

GameContext::~GameContext() {
    // A box still up goes first: its buttons click on the context's sounds.
    for (auto& a : alerts_) a->destroy();
    alerts_.clear();
    // The scenes' views stop listening to the ticker as they go, so the ticker goes last.
    nav_.reset();
    scenes_.reset();
    // The effects and the sounds go once no view can start one.
    sound_.reset();
    particles_.reset();
    rating_.reset();
    facebook_.reset();
    gameService_.reset();
    achievements_.reset();
    // The ledger was given the preferences, the database, the score and the user, so it goes
    // before all four. The user and the score in turn go before the database they were made on.
    ledger_.reset();
    score_.reset();
    user_.reset();
    database_.reset();
    prefs_.reset();
    // The globals and the pool registry are left to member destruction, after this body. By then
    // every pool manager must have left the registry, or its destructor stops the program.
    fps_.reset();
}

// While the ticker runs, init changes nothing, so repeated calls are fine. After a stop, this call
// subscribes again and restarts the averaging window.
FPSManager& GameContext::fps() { return fps_->init(); }

GameContext& HasContext::context() const {
    // typeid on the object itself gives its derived class, so the message names the scene and not
    // HasContext.
    if (!context_) noContext(readableName(typeid(*this)).c_str());
    return *context_;
}

engine::Runtime& HasContext::runtime() const { return context().runtime(); }

std::string readableName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

void noContext(const char* who) {
    fatal(std::string(who) +
          " has no game context: give it one (Options::context, or a parent view that has one; "
          "scenes get theirs from the Navigator that makes them)");
}

}  // namespace game
