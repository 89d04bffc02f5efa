// The stand-in services' own records in the documents directory: the game network's
// ("standin-googleplay.json"), GameCircle's and the analytics queue, given as three texts parted
// by NUL bytes. Each service loads its file and works on what it found.
#include "FuzzSupport.h"
#include "engine/Runtime.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/GameCircle.h"
#include "engine/services/GameNetwork.h"

using namespace engine::services;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzzing::split(fuzzing::text(data, size), 3);
    fuzzing::clearFolder();
    const std::string& dir = fuzzing::folder();
    engine::Runtime rt;
    StandInSettings settings;
    settings.replyMs = 0;
    {
        GameNetwork gpg(GameNetwork::Provider::GooglePlay, settings, dir);
        fuzzing::writeFile(gpg.recordPath(), parts[0]);
        gpg.login(true, {});
        rt.frame(20);
        gpg.bestScore("board");
        gpg.hasAchievement("ach");
        gpg.submitHighScore("board", 120);
        gpg.unlockAchievement("ach", 100, true, {});
        gpg.showLeaderboards("AllTime");
        gpg.showAchievements();
        rt.frame(40);
    }
    {
        GameCircle circle(settings, dir);
        fuzzing::writeFile(circle.recordPath(), parts[1]);
        circle.init(true, true, false);
        rt.frame(60);
        circle.submitScore("board", 7);
        circle.setAchievementProgress("ach", 50);
        circle.showLeaderboardOverlay("board");
        circle.showAchievementsOverlay();
        rt.frame(80);
    }
    {
        AnalyticsClient analytics(dir);
        fuzzing::writeFile(analytics.queuePath(), parts[2]);
        analytics.init("UA-1", "UA-2", false);
        analytics.logScreenName("home");
        analytics.logEvent("game", "start", "1");
        if (!analytics.queue().is_array()) __builtin_trap();
    }
    return 0;
}
