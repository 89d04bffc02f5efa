/*
 * Makes scenes from registered factories, moves between them and keeps one active overlay above
 * them, telling scenes about their life through send(). A navigation sends its first events at
 * once and the closing ones from a finish step, which runs immediately or when the view's tween
 * completes. Scenes are owned here while their display groups belong to two stage layers, so
 * destroyScene detaches the view before the scene goes. Finish steps hold weak references, because
 * a scene can be gone by the time a tween ends. Touch stays blocked while a transition is counted.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/Shapes.h"
#include "engine/Trace.h"

namespace engine {

SceneManager::SceneManager(Runtime& rt) : rt_(rt) {
    // Scenes below overlays; both below anything made later at the top of the stage.
    auto scenes = std::make_unique<Group>();
    scenes->name = "scenes";
    sceneLayer_ = rt.stage().add(std::move(scenes));
    auto overlays = std::make_unique<Group>();
    overlays->name = "overlays";
    overlayLayer_ = rt.stage().add(std::move(overlays));
    // Each insert at 0 pushes the other down, so the overlay layer goes first: scenes end at 0 and
    // overlays at 1.
    rt.stage().insertAt(0, overlayLayer_);
    rt.stage().insertAt(0, sceneLayer_);
}

SceneManager::~SceneManager() {
    // Scenes' display groups belong to the stage; scenes themselves go with the manager.
    overlay_.reset();
    leavingOverlays_.clear();
    scenes_.clear();
}

void SceneManager::registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }

// Sends no event: the caller stores the scene first, then sends create. The group starts in the
// scene layer, and showOverlay moves it to the overlay layer.
std::unique_ptr<Scene> SceneManager::make(const std::string& name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log::error("scene " + name + " is not registered");
        return nullptr;
    }
    std::unique_ptr<Scene> s = it->second();
    s->sceneName = name;
    auto group = std::make_unique<Group>();
    group->name = name;
    s->view = group.get();
    sceneLayer_->add(std::move(group));
    return s;
}

void SceneManager::send(Scene* s, SceneEventName n, ScenePhase phase, const SceneParams& p, Scene* parent) {
    nlohmann::json f = {{"scene", s->sceneName}, {"event", sceneEventName(n)}};
    if (phase != ScenePhase::None) f["phase"] = scenePhaseName(phase);
    Trace::emit("scene", f);
    SceneEvent ev;
    ev.name = n;
    ev.phase = phase;
    ev.params = p;
    ev.parent = parent;
    s->onSceneEvent(ev);
}

Scene* SceneManager::getScene(const std::string& name) const {
    auto it = scenes_.find(name);
    if (it != scenes_.end()) return it->second.get();
    if (overlay_ && overlay_->sceneName == name) return overlay_.get();
    return nullptr;
}

// Prepares a scene ahead of its first showing. One that already exists is returned as it is, with
// no create event and params ignored.
Scene* SceneManager::loadScene(const std::string& name, SceneParams params) {
    if (Scene* s = getScene(name)) return s;
    std::unique_ptr<Scene> s = make(name);
    if (!s) return nullptr;
    Scene* raw = s.get();
    raw->view->isVisible = false;
    // Stored before create is sent, so a handler that looks itself up by name finds this scene
    // instead of making a second.
    scenes_[name] = std::move(s);
    send(raw, SceneEventName::Create, ScenePhase::None, params, nullptr);
    return raw;
}

// Overlapping transitions are counted, so touch is blocked on 0 to 1 and released on 1 to 0; each
// begin needs one matching end.
void SceneManager::beginTransition() {
    if (transitions_++ == 0) rt_.touch().setBlocked(true);
}

void SceneManager::endTransition() {
    if (--transitions_ == 0) rt_.touch().setBlocked(false);
}

void SceneManager::gotoScene(const std::string& name, Transition t, SceneParams params) {
    Scene* from = current_;
    if (from && from->sceneName == name) {
        Log::debug("SceneManager: " + name + " is already the current scene");
        return;
    }
    // Checked before anything is sent, so a wrong name does not tell the current scene to hide.
    if (!factories_.count(name)) {
        Log::error("scene " + name + " is not registered");
        return;
    }
    if (from) send(from, SceneEventName::Hide, ScenePhase::Will, params, nullptr);
    Scene* to = getScene(name);
    bool created = false;
    if (!to) {
        std::unique_ptr<Scene> s = make(name);
        to = s.get();
        scenes_[name] = std::move(s);
        created = true;
    }
    current_ = to;
    // The incoming scene is drawn above the outgoing one.
    sceneLayer_->insert(to->view);
    to->view->isVisible = true;
    to->view->alpha = 1.f;
    if (created) send(to, SceneEventName::Create, ScenePhase::None, params, nullptr);
    send(to, SceneEventName::Show, ScenePhase::Will, params, nullptr);

    Weak<Scene> wf = weak(from), wt = weak(to);
    auto finish = [this, wf, wt, params]() {
        if (Scene* f = wf.get()) {
            if (f->view && f != current_) {
                f->view->isVisible = false;
                f->view->alpha = 1.f;
            }
            send(f, SceneEventName::Hide, ScenePhase::Did, params, nullptr);
            auto rm = removeWhenHidden_.find(f->sceneName);
            if (rm != removeWhenHidden_.end()) {
                // The name leaves the list first, and the view is already hidden by now, since
                // removeScene would put a scene that is current, or visible during a transition,
                // back on the list.
                removeWhenHidden_.erase(rm);
                removeScene(f->sceneName);
            }
        }
        if (Scene* s = wt.get()) {
            if (s->view) s->view->alpha = 1.f;
            send(s, SceneEventName::Show, ScenePhase::Did, params, nullptr);
        }
    };

    const bool fade = t.effect == "fade", cross = t.effect == "crossFade";
    if ((!fade && !cross) || t.time <= 0) {
        if (!t.effect.empty() && !fade && !cross) Log::debug("SceneManager: unknown effect " + t.effect);
        finish();
        return;
    }
    beginTransition();
    // finish runs while the transition still counts, so touch is released after the did events and
    // a pending removal.
    auto done = [this, finish]() {
        finish();
        endTransition();
    };
    if (cross) {
        to->view->alpha = 0.f;
        TweenParams in;
        in.time = t.time;
        in.set(Prop::Alpha, 1.f);
        in.onComplete = done;
        if (from && from->view) {
            TweenParams out;
            out.time = t.time;
            out.set(Prop::Alpha, 0.f);
            rt_.tweens().cancel(from->view);
            rt_.tweenTo(from->view, out);
        }
        rt_.tweenTo(to->view, in);
        return;
    }
    // Fade: the old scene fades out in the first half, the new one in over the second.
    to->view->alpha = 0.f;
    TweenParams in;
    // With time 400, the old view fades out over 0 to 200 while the new one waits 200, then fades
    // in over 200 to 400. With no old scene there is no wait, and the fade takes 200.
    in.time = t.time / 2;
    in.delay = from ? t.time / 2 : 0;
    in.set(Prop::Alpha, 1.f);
    in.onComplete = done;
    if (from && from->view) {
        TweenParams out;
        out.time = t.time / 2;
        out.set(Prop::Alpha, 0.f);
        rt_.tweenTo(from->view, out);
    }
    rt_.tweenTo(to->view, in);
}

void SceneManager::destroyScene(std::unique_ptr<Scene> s) {
    if (!s) return;
    // The handler still has its view. Tweens are cancelled before the view goes, since they point
    // at it.
    send(s.get(), SceneEventName::Destroy, ScenePhase::None, {}, nullptr);
    if (s->view) {
        rt_.tweens().cancel(s->view);
        s->view->removeSelf();
        s->view = nullptr;
    }
}

void SceneManager::removeScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    Scene* s = it->second.get();
    if (s == current_) {
        // Still on its way out of a transition, or shown: it goes once hidden.
        removeWhenHidden_.insert(name);
        return;
    }
    if (inTransition() && s->view && s->view->isVisible) {
        removeWhenHidden_.insert(name);
        return;
    }
    // Taken out of the map before destroy is sent, so a handler that asks for this name no longer
    // finds it.
    std::unique_ptr<Scene> owned = std::move(it->second);
    scenes_.erase(it);
    destroyScene(std::move(owned));
}

void SceneManager::destroyOverlayNow() {
    if (!overlay_) return;
    // Emptied first, so a handler that hides the overlay again finds none. Both hide phases follow
    // at once, with no fade.
    std::unique_ptr<Scene> ov = std::move(overlay_);
    if (ov->view) rt_.tweens().cancel(ov->view);
    send(ov.get(), SceneEventName::Hide, ScenePhase::Will, {}, current_);
    send(ov.get(), SceneEventName::Hide, ScenePhase::Did, {}, current_);
    Trace::emit("overlay", {{"action", "hide"}, {"scene", ov->sceneName}, {"modal", overlayModal_}, {"effect", ""}, {"time", 0}});
    destroyScene(std::move(ov));
}

void SceneManager::showOverlay(const std::string& name, bool modal, Transition t, SceneParams params) {
    if (!factories_.count(name)) {
        Log::error("scene " + name + " is not registered");
        return;
    }
    destroyOverlayNow();
    std::unique_ptr<Scene> s = make(name);
    s->isOverlay = true;
    overlayLayer_->insert(s->view);
    if (modal) {
        // Catches every touch that the overlay's own views leave.
        auto blocker = std::make_unique<Rect>(1e5f, 1e5f);
        blocker->fill = Paint::solid(Color{0.f, 0.f, 0.f, 0.f});
        blocker->isVisible = false;
        blocker->isHitTestable = true;
        blocker->name = "modalBlocker";
        blocker->touchListener = [](TouchEvent&) { return true; };
        blocker->tapListener = [](TouchEvent&) { return true; };
        // The blocker joins the group before create is sent, so views the scene adds there come
        // after it and lie above.
        s->view->add(std::move(blocker));
    }
    Trace::emit("overlay", {{"action", "show"}, {"scene", name}, {"modal", modal}, {"effect", t.effect}, {"time", t.time}});
    Scene* raw = s.get();
    // In place before create is sent, because a handler may hide or replace the overlay; raw is
    // then compared with overlay_ before it is used again.
    overlay_ = std::move(s);
    overlayModal_ = modal;
    Scene* under = current_;
    send(raw, SceneEventName::Create, ScenePhase::None, params, under);
    if (overlay_.get() != raw) return;  // replaced while being made
    send(raw, SceneEventName::Show, ScenePhase::Will, params, under);
    if (overlay_.get() != raw) return;
    Weak<Scene> w = weak(raw), wu = weak(under);
    auto finish = [this, w, wu, params]() {
        if (Scene* o = w.get()) {
            if (o->view) o->view->alpha = 1.f;
            send(o, SceneEventName::Show, ScenePhase::Did, params, wu.get());
        }
    };
    if (t.effect == "fade" && t.time > 0) {
        raw->view->alpha = 0.f;
        beginTransition();
        TweenParams in;
        in.time = t.time;
        in.set(Prop::Alpha, 1.f);
        in.onComplete = [this, finish]() {
            finish();
            endTransition();
        };
        rt_.tweenTo(raw->view, in);
    } else {
        finish();
    }
}

void SceneManager::hideOverlay(Transition t) {
    if (!overlay_) return;
    // Emptying overlay_ lets another overlay be shown while this one fades; leavingOverlays_ then
    // owns it until the tween completes.
    std::unique_ptr<Scene> ov = std::move(overlay_);
    Scene* raw = ov.get();
    Scene* under = current_;
    Trace::emit("overlay", {{"action", "hide"}, {"scene", raw->sceneName}, {"modal", overlayModal_}, {"effect", t.effect}, {"time", t.time}});
    send(raw, SceneEventName::Hide, ScenePhase::Will, {}, under);
    if (t.effect == "fade" && t.time > 0 && raw->view) {
        leavingOverlays_.push_back(std::move(ov));
        beginTransition();
        TweenParams out;
        out.time = t.time;
        out.set(Prop::Alpha, 0.f);
        Weak<Scene> w = weak(raw), wu = weak(under);
        out.onComplete = [this, w, wu]() {
            // The count drops even when the scene is already gone, as touch would otherwise stay
            // blocked.
            endTransition();
            Scene* o = w.get();
            if (!o) return;
            send(o, SceneEventName::Hide, ScenePhase::Did, {}, wu.get());
            // Looked up by pointer after the event, since several overlays may be leaving and the
            // handler can change the list. The entry is moved out before destroyScene, whose
            // handler may do the same.
            for (size_t i = 0; i < leavingOverlays_.size(); ++i) {
                if (leavingOverlays_[i].get() == o) {
                    std::unique_ptr<Scene> gone = std::move(leavingOverlays_[i]);
                    leavingOverlays_.erase(leavingOverlays_.begin() + static_cast<long>(i));
                    destroyScene(std::move(gone));
                    break;
                }
            }
        };
        rt_.tweenTo(raw->view, out);
        return;
    }
    send(raw, SceneEventName::Hide, ScenePhase::Did, {}, under);
    destroyScene(std::move(ov));
}

}  // namespace engine
