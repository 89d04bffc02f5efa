#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace app {

struct CommandLine;

// A recorded session: what the game needs to run it again exactly (its version, seed, frame
// rate, device, platform and the outside services' answers, the preferences it started from),
// every input with the frame it reached the game in, a digest of each frame's hero, level and
// run events, and how each run ended. The text format is described in the README.
struct Replay {
    static constexpr int kFormat = 1;
    static constexpr const char* kMagic = "umbrawood-replay";

    struct Input {
        long frame = 0;
        engine::InputEvent event;
    };
    // The digest of one frame's hero, level and run events, where a frame had any.
    struct Check {
        long frame = 0;
        uint32_t digest = 0;
        bool operator==(const Check& o) const { return frame == o.frame && digest == o.digest; }
    };
    struct Run {
        long frame = 0;
        std::string cause;
        long score = 0;
        int levels = 0;
        bool operator==(const Run& o) const {
            return frame == o.frame && cause == o.cause && score == o.score && levels == o.levels;
        }
    };
    // A file of the documents directory as it was at the start.
    struct File {
        std::string name, content;
    };

    std::string version;
    uint64_t seed = 0;
    int fps = 60;
    int deviceWidth = 1080, deviceHeight = 1920;
    std::string platform, osVersion, store;
    std::string mode = "normal";  // "normal", "test" or "test-real"
    int startLevel = 0;           // 0: none given
    std::string network = "online";
    std::string login = "success", facebookLogin = "success";
    std::string serviceReplyMs = "300";  // or "never"
    std::string facebookDialog = "post";
    std::vector<File> files;
    std::vector<Input> inputs;
    std::vector<Check> checks;
    std::vector<Run> runs;
    long endFrame = 0;
    double gameMs = 0;

    // The run's settings as the command line has them (all but the inputs).
    static Replay fromCommandLine(const CommandLine& cl, uint64_t seed);
    // Sets the command line to run this replay.
    void applyTo(CommandLine& cl) const;

    // The file's text, ending with its checksum line.
    std::string write() const;

    enum class Problem { None, Damaged, OtherVersion };
    // Reads a replay's text. On failure answers the problem, with a message that names the
    // line. The checksum is checked before anything else is believed.
    static Problem read(const std::string& text, Replay& out, std::string& error);

    // The best-scoring run (the first of equals); null when no run ended.
    const Run* best() const;

    // FNV-1a over bytes, 64-bit (the file's checksum) and 32-bit (a frame's digest).
    static uint64_t checksum(const std::string& text);
    static uint32_t digest(uint32_t h, const std::string& bytes);
};

// Builds the record of a session as it is played: hears the runtime's inputs and the trace's
// hero, level and run events, tagged with the frame they reach the game in.
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay header) : replay_(std::move(header)) {}
    void input(long frame, const engine::InputEvent& e) { replay_.inputs.push_back({frame, e}); }
    // Every trace event; answers whether it was one a replay checks.
    bool event(long frame, const char* type, const nlohmann::json& fields);
    void finish(long endFrame, double gameMs);
    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    int levelsPassed_ = 0;
    std::string probeAnswer_;
    bool probeMixed_ = false;
};

}  // namespace app
