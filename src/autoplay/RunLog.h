#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {
struct PlaySnapshot;
}

namespace autoplay {

// Where the hero is in the run (which level, which block) and what each stretch cost: the
// time from entering it to leaving it and the lowest energy on the way. Each block and level
// the hero leaves alive is written to the trace as an "autoplay" event ("block", "level"),
// and the run's end as "end".
//
// A block is entered when the previous one's end rock passes the hero, and left when its own
// does; a level is left when its last block is.
class RunLog {
public:
    struct Stretch {
        int level = -1;
        std::string block;  // the block's id, "#162" for a level's start stretch
        bool startBlock = false;
        double enteredMs = 0.0;
        float minEnergy = 100.f;
        int leaves = 0;
    };
    struct Crossed {
        int level = -1;
        std::string block;
        double seconds = 0.0;
        float minEnergy = 0.f;
    };

    // Room for a whole game's blocks and levels, so following a run allocates nothing.
    RunLog();
    // Follows the hero in a run that is in progress, as this frame's snapshot shows it.
    void update(const game::PlaySnapshot& snap, double nowMs);
    // The run ended: cause is "dead", "energy", "all_levels_finished" or "stopped".
    void finish(const std::string& cause, double nowMs);
    bool finished() const { return finished_; }
    // Levels and blocks left alive, in order.
    const std::vector<Crossed>& levels() const { return levels_; }
    const std::vector<Crossed>& blocks() const { return blocks_; }
    // The level the hero is in (-1 before the first frame of play).
    int level() const { return block_.level; }
    const std::string& cause() const { return cause_; }
    float minEnergy() const { return minEnergy_; }
    // One line for people: how far the run got and how it ended.
    std::string summary() const;

private:
    void leaveBlock(double nowMs, bool levelToo);
    // Whether the hero has left that block of that level (the world may scroll back a little
    // when the hero bounces, but a block once left stays left).
    bool left(int level, std::string_view block) const;

    Stretch block_, level_;
    bool started_ = false, finished_ = false;
    double startMs_ = 0.0, endMs_ = 0.0;
    float minEnergy_ = 100.f;
    int lastLevel_ = 0;  // the game's last level, as the snapshots tell
    std::string cause_;
    std::vector<Crossed> levels_, blocks_;
};

}  // namespace autoplay
