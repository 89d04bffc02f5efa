#include "engine/Tweens.h"

#include <algorithm>

namespace engine {

TweenId Tweens::add(double nowMs, DisplayObject* obj, TweenParams&& params, bool from) {
    if (!obj) return 0;
    Tween tw;
    tw.id = next_++;
    tw.target = weak(obj);
    tw.raw = obj;
    tw.begin = nowMs + params.delay;
    tw.time = params.time;
    tw.easing = params.easing ? params.easing : Easing::linear;
    tw.delta = params.delta;
    tw.started = false;
    tw.onStart = std::move(params.onStart);
    tw.onComplete = std::move(params.onComplete);
    tw.dead = false;
    tw.channelCount = 0;
    for (const auto& [prop, value] : params.values) {
        Channel ch{prop, 0.f, 0.f, false};
        if (from) {
            // Jump to the given values now and come back to the present ones.
            float present = obj->get(prop);
            ch.start = params.delta ? present + value : value;
            ch.end = present;
            ch.resolved = true;
            obj->set(prop, ch.start);
        } else {
            ch.end = value;  // start is read when the delay is over
        }
        tw.channels[static_cast<size_t>(tw.channelCount++)] = ch;
    }
    if (advancing_) {
        incoming_.push_back(std::move(tw));
    } else {
        // Ended tweens make room before the list grows.
        if (tweens_.size() == tweens_.capacity()) sweep();
        tweens_.push_back(std::move(tw));
    }
    return next_ - 1;
}

TweenId Tweens::to(double nowMs, DisplayObject* obj, TweenParams params) { return add(nowMs, obj, std::move(params), false); }

TweenId Tweens::from(double nowMs, DisplayObject* obj, TweenParams params) {
    return add(nowMs, obj, std::move(params), true);
}

void Tweens::cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id) t.dead = true;
    for (auto& t : incoming_)
        if (t.id == id) t.dead = true;
}

void Tweens::cancel(const DisplayObject* obj) {
    for (auto& t : tweens_)
        if (t.raw == obj) t.dead = true;
    for (auto& t : incoming_)
        if (t.raw == obj) t.dead = true;
}

int Tweens::countFor(const DisplayObject* obj) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (t.raw == obj && !t.dead) ++n;
    for (const auto& t : incoming_)
        if (t.raw == obj && !t.dead) ++n;
    return n;
}

size_t Tweens::size() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (!t.dead) ++n;
    for (const auto& t : incoming_)
        if (!t.dead) ++n;
    return n;
}

void Tweens::sweep() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }), tweens_.end());
}

void Tweens::advance(double nowMs) {
    advancing_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        DisplayObject* obj = tweens_[i].target.get();
        if (!obj) {
            tweens_[i].dead = true;
            continue;
        }
        if (nowMs < tweens_[i].begin) continue;
        if (!tweens_[i].started) {
            tweens_[i].started = true;
            for (int c = 0; c < tweens_[i].channelCount; ++c) {
                Channel& ch = tweens_[i].channels[static_cast<size_t>(c)];
                if (ch.resolved) continue;
                ch.start = obj->get(ch.prop);
                if (tweens_[i].delta) ch.end = ch.start + ch.end;
                ch.resolved = true;
            }
            if (tweens_[i].onStart) {
                auto fn = tweens_[i].onStart;
                fn();
                if (tweens_[i].dead || !tweens_[i].target.get()) continue;
            }
        }
        Tween& t = tweens_[i];
        double elapsed = nowMs - t.begin;
        bool done = elapsed >= t.time;
        for (int c = 0; c < t.channelCount; ++c) {
            const Channel& ch = t.channels[static_cast<size_t>(c)];
            float v = done ? ch.end
                           : t.easing(static_cast<float>(elapsed), ch.start, ch.end - ch.start,
                                      static_cast<float>(t.time));
            obj->set(ch.prop, v);
        }
        if (done) {
            t.dead = true;
            auto fn = std::move(t.onComplete);
            if (fn) fn();  // may add tweens (to incoming_) or cancel others
        }
    }
    advancing_ = false;
    // Ended tweens are swept out of the list only once they are as many as the running ones (or
    // the new ones would not fit): a sweep moves every tween behind the first ended one, and a
    // few end in most frames. What their calls hold is let go now all the same.
    size_t ended = 0;
    for (Tween& t : tweens_) {
        if (!t.dead) continue;
        ++ended;
        if (t.onStart) t.onStart = nullptr;
        if (t.onComplete) t.onComplete = nullptr;
    }
    if (2 * ended >= tweens_.size() || tweens_.size() + incoming_.size() > tweens_.capacity()) sweep();
    for (auto& t : incoming_)
        if (!t.dead) tweens_.push_back(std::move(t));
    incoming_.clear();
}

}  // namespace engine
