// umbrawood-look: photographs every screen of the game headless and judges what a player sees.
//
//   umbrawood-look shoot --game BIN --out DIR [--device WxH] [--only ROUTE]
//   umbrawood-look measure DIR
//
// shoot plays each route of Routes.cpp in the real game binary and keeps the screenshots with
// their layers (--screenshot-layers). measure reads them back: the mean brightness of the
// mid-level play frames, each screen's weakest title, button label and body text contrast
// against what is behind it, and the widest title's share of the screen width. Only the top
// screen is judged (texts under the top modal screen are counted, not judged); a title or label
// under 3:1 or a body text under 4.5:1 is named and makes measure exit with 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "Measure.h"
#include "Routes.h"

namespace {

using nlohmann::json;

// How long a probe waits for an event before giving up on it.
constexpr double kEventWaitMs = 150000;

// Plays routes in the game binary. A step that depends on the game's state is resolved by a probe:
// the script so far is run again from start-up and its trace or layers are read. A route therefore
// costs several runs, counted in `runs`.
struct Shooter {
    std::string game, out, device = "1080x1920";
    int runs = 0;

    // Closes the quote, adds an escaped one and reopens it for an apostrophe: it's becomes
    // 'it'\''s'. The shell expands nothing inside single quotes.
    std::string shellQuote(const std::string& s) const {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    // Runs the game once with the script lines; answers the trace's events.
    std::vector<json> run(const look::Route& r, const std::vector<std::string>& lines, const std::string& shots,
                          bool layers) {
        // The work folder is wiped before each run, so the game starts on empty documents and an
        // old trace cannot be taken for the new one. Pictures that must outlive the next run have
        // to go elsewhere.
        std::string dir = out + "/.work/" + r.name;
        std::system(("rm -rf " + shellQuote(dir) + " && mkdir -p " + shellQuote(dir + "/docs")).c_str());
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely on disk before the game starts.
        std::ofstream(dir + "/script.txt") << [&] {
            std::string s;
            for (const std::string& l : lines) s += l + "\n";
            return s;
        }();
        // Times found in a probe are used again in later runs, which relies on the runs playing
        // alike: keep the seed, device and options the same for probes and the final run.
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + shellQuote(game) +
                          " --headless --seed 5 --device " + device + " --documents " + shellQuote(dir + "/docs") +
                          " --script " + shellQuote(dir + "/script.txt") + " --trace " +
                          shellQuote(dir + "/trace.jsonl") + " --screenshot-dir " + shellQuote(shots);
        if (layers) cmd += " --screenshot-layers";
        for (const std::string& o : r.options) cmd += " " + shellQuote(o);
        cmd += " > " + shellQuote(dir + "/out.txt") + " 2>&1";
        ++runs;
        std::system(cmd.c_str());
        std::vector<json> events;
        std::ifstream in(dir + "/trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line, nullptr, false);
            // Lines that are not whole JSON are dropped, and a missing trace gives an empty list,
            // which callers see as an event that never came.
            if (!e.is_discarded()) events.push_back(std::move(e));
        }
        return events;
    }

    // A string comes back without the quotes dump() would add, so a route can write idle. Numbers
    // match by their digits, and an absent field reads as null.
    static std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

    // The default 6 digits would turn 152345.67 into 152346; ten keep the fraction of a
    // millisecond.
    static std::string num(double v) {
        std::ostringstream s;
        s.precision(10);
        s << v;
        return s.str();
    }

    // Resolves every step to script lines, probing the game where a step needs to know where a
    // control is or when an event came; then runs the whole script and keeps its pictures.
    bool shoot(const look::Route& r) {
        std::vector<std::string> lines;
        // `anchor` is the time of the last step with a fixed time, from which events are searched;
        // `last` is the latest moment used so far and sets the default quit time.
        double anchor = 0, last = 0;
        for (const look::Step& s : r.steps) {
            double at = s.ms;
            if (!s.eventType.empty()) {
                // The probe replays the lines gathered so far, because the event may depend on
                // earlier taps and jumps, and quits 150 s after the anchor if nothing else ends
                // the game.
                std::vector<std::string> probe = lines;
                probe.push_back(num(anchor + kEventWaitMs) + " quit");
                std::vector<json> events = run(r, probe, out + "/.work", false);
                int seen = 0;
                bool found = false;
                for (const json& e : events) {
                    double t = e.value("t", 0.0);
                    // The small tolerance still accepts an event at the anchor itself after
                    // rounding.
                    if (t + 1e-6 < anchor || text(e.value("type", json())) != s.eventType) continue;
                    std::string v = text(e.value(s.eventField, json()));
                    // Compares only the leading characters, so an empty eventValue accepts any
                    // text.
                    if (v.compare(0, s.eventValue.size(), s.eventValue) != 0) continue;
                    // Only matching events are counted: with eventIndex 1 the first match raises
                    // `seen` to 1 and the second is taken. The offset may be negative, so an event
                    // at 12000 with -200 gives 11800.
                    if (seen++ == s.eventIndex) {
                        at = t + s.ms;
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    std::cerr << r.name << ": no " << s.eventType << " event with " << s.eventField << " "
                              << s.eventValue << " after " << anchor << " ms\n";
                    return false;
                }
            } else {
                // Event steps leave the anchor alone, so several in a row search from the same
                // point. After a jump at 16000, three shots on the first "idle" with offsets 0, 34
                // and 120 all hang on the same landing.
                anchor = at;
            }
            switch (s.kind) {
                case look::Step::Kind::Tap: {
                    // Photographs the screen at the very moment of the tap, before it happens, to
                    // learn where the control is then.
                    std::vector<std::string> probe = lines;
                    probe.push_back(num(at) + " screenshot probe");
                    probe.push_back(num(at + 1) + " quit");
                    // Beside the route's work folder, not in it, since run() deletes that folder
                    // before starting the game.
                    std::string dir = out + "/.work/" + r.name + "-probe";
                    std::system(("mkdir -p " + shellQuote(dir)).c_str());
                    run(r, probe, dir, true);
                    std::ifstream in(dir + "/probe.layers.json");
                    json layers = json::parse(in, nullptr, false);
                    // Points into `layers`, which must stay alive and unchanged until the tap line
                    // is written. If an id occurs twice, the last one wins.
                    const json* control = nullptr;
                    if (!layers.is_discarded())
                        for (const json& c : layers["controls"])
                            if (c.value("id", "") == s.control) control = &c;
                    if (!control) {
                        std::cerr << r.name << ": no control " << s.control << " on screen at " << at << " ms\n";
                        if (!layers.is_discarded()) {
                            std::cerr << "  on screen:";
                            for (const json& c : layers["controls"]) std::cerr << " " << c.value("id", "");
                            std::cerr << "\n";
                        }
                        return false;
                    }
                    lines.push_back(num(at) + " tap " + num((*control)["x"].get<double>()) + " " +
                                    num((*control)["y"].get<double>()));
                    break;
                }
                case look::Step::Kind::Jump: {
                    // The centre of the content area, as the Space key presses it.
                    std::vector<json> events = run(r, {"1 quit"}, out + "/.work", false);
                    // Used only when the trace's start event does not give the centre.
                    double cx = 160, cy = 284;
                    for (const json& e : events)
                        if (e.value("type", "") == "start") {
                            cx = e.value("CENTER_X", cx);
                            cy = e.value("CENTER_Y", cy);
                        }
                    lines.push_back(num(at) + " press " + num(cx) + " " + num(cy));
                    // A jump makes two lines: at 16000 with a hold of 220, press at 16000 and
                    // release at 16220.
                    lines.push_back(num(at + s.holdMs) + " release " + num(cx) + " " + num(cy));
                    break;
                }
                case look::Step::Kind::Back:
                    lines.push_back(num(at) + " back");
                    break;
                case look::Step::Kind::Shot:
                    lines.push_back(num(at) + " screenshot " + s.name);
                    break;
            }
            // A maximum, because an event step can resolve to an earlier time than a step before
            // it. The hold is added so that the game does not quit with the press still down.
            last = std::max(last, at + (s.kind == look::Step::Kind::Jump ? s.holdMs : 0.0));
        }
        lines.push_back(num(r.endMs > 0 ? r.endMs : last + 100) + " quit");
        // Script lines must come in time order; event steps may land between fixed ones.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
        // The run that counts: its pictures go to `out` itself, while the probes wrote below
        // .work.
        run(r, lines, out, true);
        std::cout << r.name << ": done\n";
        return true;
    }
};

int usage() {
    std::cerr << "usage: umbrawood-look shoot --game BIN --out DIR [--device WxH] [--only ROUTE]\n"
                 "       umbrawood-look measure DIR\n"
                 "       umbrawood-look sheet OUT.png SHRINK PICTURE...   (side by side, SHRINK times smaller)\n";
    return 2;
}

// Pictures side by side, each shrunk by a whole factor (a box filter), on black.
int sheet(const std::string& outPng, int shrink, const std::vector<std::string>& files) {
    std::vector<look::Picture> pics(files.size());
    int w = 0, h = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!pics[i].load(files[i])) {
            std::cerr << "cannot read " << files[i] << "\n";
            return 1;
        }
        // Whole division drops leftover columns: 1080 shrunk by 7 is 154, and the last 2 are
        // ignored. Each picture is followed by a gap of 4 pixels, the last one too.
        w += pics[i].w / shrink + 4;
        h = std::max(h, pics[i].h / shrink);
    }
    // Zero is black, which stays visible in the gaps and below shorter pictures.
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 3, 0);
    int x0 = 0;
    for (const look::Picture& p : pics) {
        for (int y = 0; y < p.h / shrink; ++y)
            for (int x = 0; x < p.w / shrink; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Averages a square of shrink * shrink source pixels per channel, 9 values for
                    // a shrink of 3. The loop bounds, rounded down, keep the square inside the
                    // picture.
                    int sum = 0;
                    for (int dy = 0; dy < shrink; ++dy)
                        for (int dx = 0; dx < shrink; ++dx)
                            sum += p.rgb[(static_cast<size_t>(y * shrink + dy) * p.w + x * shrink + dx) * 3 + c];
                    out[(static_cast<size_t>(y) * w + x0 + x) * 3 + c] =
                        static_cast<unsigned char>(sum / (shrink * shrink));
                }
        x0 += p.w / shrink + 4;
    }
    // stb returns 0 on failure, the reverse of an exit code.
    return stbi_write_png(outPng.c_str(), w, h, 3, out.data(), w * 3) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    if (args[0] == "measure" && args.size() == 2) {
        look::Report report = look::measureDirectory(args[1]);
        std::cout << report.text;
        return report.ok ? 0 : 1;
    }
    // atoi gives 0 for a word that is no number; the minimum of 1 keeps sheet() from dividing by
    // zero.
    if (args[0] == "sheet" && args.size() >= 4)
        return sheet(args[1], std::max(1, std::atoi(args[2].c_str())),
                     std::vector<std::string>(args.begin() + 3, args.end()));
    if (args[0] != "shoot") return usage();
    Shooter sh;
    std::string only;
    // Options come in pairs of name and value, so the index moves by two.
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--game")
            sh.game = args[i + 1];
        else if (args[i] == "--out")
            sh.out = args[i + 1];
        else if (args[i] == "--device")
            sh.device = args[i + 1];
        else if (args[i] == "--only")
            only = args[i + 1];
        else
            return usage();
    }
    if (sh.game.empty() || sh.out.empty()) return usage();
    std::system(("mkdir -p '" + sh.out + "'").c_str());
    int failed = 0;
    // A failed route is counted and the next one still runs.
    for (const look::Route& r : look::allRoutes())
        if (only.empty() || r.name == only) failed += sh.shoot(r) ? 0 : 1;
    std::cout << sh.runs << " runs, " << failed << " routes failed\n";
    return failed ? 1 : 0;
}
