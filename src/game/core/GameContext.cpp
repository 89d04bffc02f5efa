#include "game/core/GameContext.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/SceneManager.h"
#include "game/core/FPSManager.h"
#include "game/core/Fatal.h"
#include "game/screens/Navigator.h"

namespace game {

GameContext::GameContext(engine::Runtime& rt)
    : fps_(std::make_unique<FPSManager>()),
      scenes_(std::make_unique<engine::SceneManager>(rt)),
      nav_(std::make_unique<Navigator>(*scenes_, *this)) {
    nav_->registerScenes();
}

GameContext::~GameContext() {
    // The scenes' views stop listening to the ticker as they go, so the ticker goes last.
    nav_.reset();
    scenes_.reset();
    fps_.reset();
}

FPSManager& GameContext::fps() { return fps_->init(); }

GameContext& HasContext::context() const {
    if (!context_) noContext(readableName(typeid(*this)).c_str());
    return *context_;
}

std::string readableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

void noContext(const char* who) {
    fatal(std::string(who) +
          " has no game context: give it one (Options::context, or a parent view that has one; "
          "scenes get theirs from the Navigator that makes them)");
}

}  // namespace game
