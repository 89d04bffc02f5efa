#pragma once

#include <string>
#include <vector>

#include "../../TestSupport.h"
#include "../persist/PersistenceTestSupport.h"
#include "engine/services/Services.h"
#include "engine/services/WallClock.h"
#include "game/ui/Alert.h"
#include "game/persist/Preferences.h"

namespace services_testing {

// The fresh documents folder, made before the game that keeps its records there.
struct FreshDocuments {
    persistence_testing::TempDocuments docs;
};

// The whole game on a virtual clock with stand-ins of its own: fresh documents, records and
// trace, and the services installed while it lives.
struct ServicesWorld : FreshDocuments, testing_support::GameWorld {
    persistence_testing::TraceCapture trace{docs.root()};
    game::Preferences& prefs = context.prefs();
    engine::services::Services services;

    explicit ServicesWorld(engine::services::StandInSettings s = {})
        : GameWorld(docs.path()), services(std::move(s), docs.path()) {
        engine::Files::setDocumentsDir(docs.path());
        engine::services::Services::install(&services);
    }
    ~ServicesWorld() { engine::services::Services::install(nullptr); }

    // The service events of one op, in order.
    std::vector<nlohmann::json> serviceOps(const std::string& op) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace.events("service"))
            if (e.value("op", "") == op) out.push_back(e);
        return out;
    }
    std::vector<nlohmann::json> standIn(const std::string& op) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace.events("standin"))
            if (e.value("op", "") == op) out.push_back(e);
        return out;
    }
};

// The alert at the top of the stage, or null.
inline game::Alert* topAlert(engine::Runtime& rt) {
    engine::Stage& s = rt.stage();
    for (int i = s.numChildren() - 1; i >= 0; --i)
        if (auto* a = dynamic_cast<game::Alert*>(s.child(i)->owner)) return a;
    return nullptr;
}

// The texts shown in a display tree, depth first.
inline void texts(const engine::DisplayObject* o, std::vector<std::string>& out) {
    if (auto* t = dynamic_cast<const engine::Text*>(o)) out.push_back(t->text());
    if (o->isGroup()) {
        auto* g = static_cast<const engine::Group*>(o);
        for (int i = 0; i < g->numChildren(); ++i) texts(g->child(i), out);
    }
}

// Taps the button of the top alert that has this title; false when there is none.
inline bool tapAlertButton(ServicesWorld& w, const std::string& title) {
    game::Alert* a = topAlert(w.rt);
    if (!a) return false;
    std::vector<std::string> shown;
    texts(a->content, shown);
    // Buttons come first in the content, in order, each followed by its label.
    for (size_t i = 0; i < a->buttons.size(); ++i) {
        engine::Bounds bb = a->buttons[i]->contentBounds();
        if (i < shown.size() && shown[i] == title) {
            w.tap((bb.xMin + bb.xMax) / 2, (bb.yMin + bb.yMax) / 2);
            return true;
        }
    }
    return false;
}

inline std::string alertText(ServicesWorld& w) {
    game::Alert* a = topAlert(w.rt);
    if (!a) return "";
    std::vector<std::string> shown;
    texts(a->content, shown);
    return shown.empty() ? "" : shown.back();
}

// The wall clock of a test, set by hand.
struct ManualWallClock {
    double seconds = 1000;
    ManualWallClock() {
        engine::services::WallClock::setSource([this] { return seconds; });
    }
    ~ManualWallClock() { engine::services::WallClock::setSource({}); }
};

}  // namespace services_testing
