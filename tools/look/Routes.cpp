#include "Routes.h"

namespace look {

namespace {

Step shot(double ms, const std::string& name) {
    Step s;
    s.kind = Step::Kind::Shot;
    s.ms = ms;
    s.name = name;
    return s;
}

Step tap(double ms, const std::string& control) {
    Step s;
    s.kind = Step::Kind::Tap;
    s.ms = ms;
    s.control = control;
    return s;
}

Step back(double ms) {
    Step s;
    s.kind = Step::Kind::Back;
    s.ms = ms;
    return s;
}

Step jump(double ms, double hold) {
    Step s;
    s.kind = Step::Kind::Jump;
    s.ms = ms;
    s.holdMs = hold;
    return s;
}

// A step timed from a trace event instead of from start-up.
Step after(Step s, const std::string& type, const std::string& field, const std::string& value, int index = 0) {
    s.eventType = type;
    s.eventField = field;
    s.eventValue = value;
    s.eventIndex = index;
    return s;
}

// The autoplayer at a level of the shipped game, from its start.
std::vector<std::string> autoplayFrom(int level) {
    return {"--autoplay", "--test-real-level-mode", "--start-level", std::to_string(level), "--autoplay-linger", "14"};
}

}  // namespace

std::vector<Route> allRoutes() {
    std::vector<Route> routes;
    // The home screen takes touches from about 5.9 s (splash, title leaf, intro).
    routes.push_back({"home", {}, {shot(1000, "splash"), shot(3600, "home_intro"), shot(6600, "home")}});
    routes.push_back({"heroes", {}, {tap(7000, "btnShop"), shot(9500, "heroes")}});
    routes.push_back({"exit", {}, {back(7000), shot(7800, "exit_question")}});
    routes.push_back({"settings",
                      {},
                      {tap(7000, "btnSettings"), shot(8600, "settings"), tap(9000, "btnInfo"), shot(12200, "about")}});
    routes.push_back({"leaderboard", {}, {tap(7000, "btnSettings"), tap(8600, "btnLeaderboard"), shot(10000, "leaderboard")}});
    // A first run on fresh documents: the help, one jump and its landing, the pause screen, then
    // the energy runs out; the jump scored, so the end is a new best, whose buttons have all
    // risen in by 7 s.
    routes.push_back({"run",
                      {},
                      {tap(7000, "btnPlay"), shot(13800, "help"), tap(14000, "btnContinue"), shot(15200, "play_start"),
                       jump(16000, 220), shot(16250, "jump"), after(shot(0, "landing"), "hero", "state", "idle"),
                       after(shot(34, "landing_squash"), "hero", "state", "idle"),
                       after(shot(120, "landing_after"), "hero", "state", "idle"), tap(19500, "btnPause"),
                       shot(21300, "pause"), tap(21500, "btnContinue"),
                       after(shot(700, "gameover_enter"), "run", "event", "ended"),
                       after(shot(3500, "gameover"), "run", "event", "ended"),
                       after(shot(7000, "gameover_full"), "run", "event", "ended")}});
    // A clumsy autoplayer dies to a hazard: the impact and what follows it.
    routes.push_back({"death",
                      {"--autoplay", "--autoplay-skill", "0.3", "--test-real-level-mode", "--start-level", "5",
                       "--autoplay-linger", "5"},
                      {after(shot(-200, "death_before"), "hero", "state", "dead"),
                       after(shot(50, "death"), "hero", "state", "dead"),
                       after(shot(250, "death_after"), "hero", "state", "dead")}});
    // Mid-level play: three frames a second apart about 20 s into the level.
    for (int level : {1, 8, 16}) {
        std::string n = "play_L" + std::to_string(level) + "_";
        routes.push_back({"level" + std::to_string(level),
                          autoplayFrom(level),
                          {after(shot(19000, n + "1"), "run", "event", "continued"),
                           after(shot(20000, n + "2"), "run", "event", "continued"),
                           after(shot(21000, n + "3"), "run", "event", "continued")}});
    }
    // The dangers in play, from the autoplayer's run through the levels that bring each in:
    // sinking stones (5), bats (6), flying bats (7) and spiders (8), a frame every 1.5 s.
    for (int level : {5, 6, 7, 8}) {
        std::string n = "hazard_L" + std::to_string(level) + "_";
        Route r{"hazards" + std::to_string(level), autoplayFrom(level), {}};
        for (int i = 0; i < 8; ++i)
            r.steps.push_back(after(shot(4000 + 1500 * i, n + std::to_string(i + 1)), "run", "event", "continued"));
        routes.push_back(r);
    }
    // Landings on sinking stones: the wobble before a stone goes, and its first drop. Block 117
    // crosses a gap on floating stones in a row; each shot hangs on the moment a stone is
    // landed on (the trace tells it with --debug), wherever that falls.
    {
        Route r{"sinking",
                {"--autoplay", "--test-mode", "--start-level", "117", "--autoplay-linger", "5", "--debug"},
                {}};
        for (int i = 0; i < 4; ++i) {
            const std::string n = "sinking_" + std::to_string(i + 1);
            r.steps.push_back(after(shot(150, n + "_wobble"), "rock", "event", "sinking", i));
            r.steps.push_back(after(shot(420, n + "_drop"), "rock", "event", "sinking", i));
        }
        routes.push_back(r);
    }
    // The closing leaf takes about 22 s to come down, the hero 4 s to roll to the middle, then
    // the board drops in and the restart button grows 1.5 s later.
    std::vector<std::string> finale = autoplayFrom(16);
    finale.back() = "40";
    routes.push_back({"finale",
                      finale,
                      {after(shot(300, "finale_enter"), "run", "cause", "all_levels_finished"),
                       after(shot(2500, "finale"), "run", "cause", "all_levels_finished"),
                       after(shot(12000, "finale_leaf"), "run", "cause", "all_levels_finished"),
                       after(shot(31000, "finale_board"), "run", "cause", "all_levels_finished"),
                       after(shot(37000, "finale_late"), "run", "cause", "all_levels_finished")}});
    return routes;
}

}  // namespace look
