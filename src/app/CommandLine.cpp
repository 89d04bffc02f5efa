#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

// Reads a whole decimal number within lo and hi, both included. On failure out keeps its old
// value.
bool parseLong(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // end must have reached the terminator, so "60x" is refused rather than read as 60.
    if (errno || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

namespace {
bool parseUint64(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would otherwise become the
    // largest 64-bit value.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan" as numbers; isfinite() keeps them out, and negative values
    // are refused for every caller.
    if (errno || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

// The order here is the order in the help and the man page. A flag without a value has an empty
// value text, not a null one, since the printers read its first character.
const std::vector<CommandLine::Option>& CommandLine::options() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<Option> table{
        {"--headless", "", "no window, no audio device, virtual clock, as fast as it runs"},
        {"--device", "WxH", "device pixel size in portrait (default 1080x1920)"},
        {"--platform", "NAME", "platform name (default Android; also \"iPhone OS\", \"WinPhone\")"},
        {"--os-version", "V", "OS version text (default 13)"},
        {"--store", "NAME", "target store (default google; also apple, amazon)"},
        {"--documents", "DIR",
         "the player's files (default $XDG_DATA_HOME/umbrawood, else ~/.local/share/umbrawood)"},
        {"--data-dir", "DIR",
         "the folder holding the game's asset/ folder (default $UMBRAWOOD_DATA_DIR, else found "
         "from the binary's place)"},
        {"--reset", "",
         "start afresh: the player's files are moved aside into DOCUMENTS.reset-N (nothing is "
         "deleted), then the game starts"},
        {"--seed", "N", "seed of the one random generator (default: from the clock)"},
        {"--fps", "N", "frames per second (default 60)"},
        {"--seconds", "S", "stop after S seconds of simulated time"},
        {"--script", "FILE", "run a script of timed commands"},
        {"--trace", "FILE", "write a JSON Lines trace of the run"},
        {"--record", "FILE",
         "write the session's replay to FILE (a window's sessions are always kept in the documents "
         "folder's replays/)"},
        {"--replay", "FILE",
         "play a replay's inputs, headless or in a window, then check its outcome: status 1, with "
         "the first frame where the runs part, when it differs"},
        {"--screenshot-dir", "DIR", "where screenshot commands write (default .)"},
        {"--screenshot-layers", "", "each screenshot also writes NAME.layers.json and NAME.notext.png"},
        {"--debug", "", "write the debug log (to stderr, and to the trace as \"log\" events)"},
        {"--test-mode", "", "developer mode: each designed block is played as a level"},
        {"--test-real-level-mode", "", "developer mode: shipped levels, starting at a chosen level"},
        {"--start-level", "N", "with a developer mode, the level a run starts at (default 1)"},
        {"--autoplay", "", "the autoplayer plays one run through the touch input, then quits"},
        {"--autoplay-skill", "S",
         "0 to 1: 1 plays flawlessly (default); lower adds a person's reaction delay and jitter on "
         "when a jump comes and how long it is held"},
        {"--autoplay-until-level", "N", "the autoplayer stops as soon as level N is crossed"},
        {"--autoplay-linger", "S", "seconds the game runs on after the autoplayed run ends (default 2)"},
        {"--network", "online|offline",
         "answers the reachability probe (headless default online; a window without it probes the "
         "configured host for real)"},
        {"--login", "A[,A...]",
         "game-network logins in turn: success, fail or cancel; the last one repeats (default "
         "success)"},
        {"--service-reply-ms", "N|never",
         "delay of the game network's and Facebook's answers (default 300); never: achievement "
         "unlocks get no reply"},
        {"--facebook-login", "A[,A...]",
         "Facebook logins in turn: success, fail or cancel (default success)"},
        {"--facebook-dialog", "D",
         "the feed dialog: ask (wait for a tap on \"Post\" or \"Cancel\"), post, cancel or fail "
         "(default post headless, ask in a window)"},
        {"--help", "", "this text"},
        {"--version", "", "the game's version text"},
    };
    return table;
}

namespace {
// "  --flag VALUE           help", the help wrapped at width with its later lines under its first.
std::string optionList() {
    constexpr size_t kHelpColumn = 27, kWidth = 96;
    std::string out;
    for (const CommandLine::Option& o : CommandLine::options()) {
        std::string line = std::string("  ") + o.flag + (*o.value ? std::string(" ") + o.value : "");
        // Pads short flags to the help column: "  --headless" is 12 characters and gets 15 spaces.
        // From 26 characters on there is no room for a two-space gap, so the help follows after
        // two spaces, beyond the column.
        line += line.size() + 1 < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
        size_t column = line.size();
        // Splitting on white space drops the original spacing, so the table's texts can be broken
        // across literals freely.
        std::istringstream words(o.help);
        bool first = true;
        for (std::string w; words >> w;) {
            // The 1 is the space before the word. The first word on a line is placed whatever its
            // length, so an overlong word cannot cause an endless run of blank lines.
            if (!first && column + 1 + w.size() > kWidth) {
                out += line + "\n";
                line = std::string(kHelpColumn, ' ');
                column = line.size();
                // The next word starts the continuation line, so it gets no space before it and
                // stays aligned with the help column.
                first = true;
            }
            if (!first) {
                line += ' ';
                ++column;
            }
            line += w;
            column += w.size();
            first = false;
        }
        out += line + "\n";
    }
    return out;
}

// Text as roff reads it: backslashes and hyphens escaped, no line starting with a control dot.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A dot or an apostrophe at the start of a line would make roff take it for a request; \&
    // prints nothing but moves it off the first position. This runs after the loop, so its own
    // backslash is not escaped.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}
}  // namespace

std::string CommandLine::usage() { return "usage: umbrawood [options]\n" + optionList(); }

std::string CommandLine::readmeOptions() { return "umbrawood [options]\n" + optionList(); }

// The fixed text already carries its roff escapes and must not go through roff(), which would
// print them literally. Only the version and the option table's texts are plain and need it.
std::string CommandLine::manPage(const std::string& version) {
    std::string m;
    m += ".TH UMBRAWOOD 6 \"\" \"Umbrawood " + roff(version) + "\" \"Games\"\n";
    m += ".SH NAME\numbrawood \\- a one-touch side-scrolling jumping game\n";
    m += ".SH SYNOPSIS\n.B umbrawood\n[\\fIoptions\\fR]\n";
    m += ".SH DESCRIPTION\n"
         "A glowing ball hops from rock to rock through a dark forest cave. Press anywhere and let go "
         "to jump; the longer the press, the higher and further the jump. Leaves refill the draining "
         "energy meter.\n"
         ".PP\nThe game runs in a phone-shaped window, or with \\fB\\-\\-headless\\fR without one on a "
         "virtual clock, for tests, tools and bots.\n";
    m += ".SH OPTIONS\n";
    for (const Option& o : options()) {
        // .TP takes the next line as the hanging tag and what follows as its body, so flag and
        // value must share one line and the help must start on a new one.
        m += ".TP\n\\fB" + roff(o.flag) + "\\fR";
        if (*o.value) m += " \\fI" + roff(o.value) + "\\fR";
        m += "\n" + roff(o.help) + "\n";
    }
    m += ".SH CONTROLS\n"
         "The mouse, a touch screen, Space or a game controller's A button is the finger. On screens "
         "with buttons the arrow keys or the d\\-pad move the focus and Enter or A presses the focused "
         "button. Escape, Backspace or B is the back key; P or Start pauses a run; F11 toggles "
         "fullscreen.\n";
    m += ".SH FILES\n"
         ".TP\n\\fI$XDG_DATA_HOME/umbrawood/\\fR (else \\fI~/.local/share/umbrawood/\\fR)\n"
         "The player's files: \\fBbk.a\\fR (preferences and best score), \\fBsaws.sqlite\\fR (the runs), "
         "\\fBstandin\\-googleplay.json\\fR, \\fBstandin\\-gamecenter.json\\fR, "
         "\\fBstandin\\-gamecircle.json\\fR (the local game network's records) and "
         "\\fBanalytics\\-queue.json\\fR (analytics hits, never sent).\n"
         ".TP\n\\fIshare/umbrawood/asset/\\fR or \\fIshare/games/umbrawood/asset/\\fR\n"
         "The game's art, sounds, levels and configuration, beside the binary's bin/ or games/.\n";
    m +=
        ".SH ENVIRONMENT\n"
        ".TP\n.B UMBRAWOOD_DATA_DIR\nThe folder holding asset/, when \\fB\\-\\-data\\-dir\\fR is not given.\n"
        ".TP\n.B XDG_DATA_HOME\nWhere the player's folder is made.\n";
    m += ".SH EXIT STATUS\n"
         "0 at the end of \\fB\\-\\-seconds\\fR, at a script's quit or when the game closes; 1 when the "
         "game cannot start (no assets, no video); 2 for a bad option or script.\n";
    return m;
}

// Fields are written as options are met, so when this returns false the earlier options have
// already taken effect and error holds the reason. An option given twice keeps its last value.
bool CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        // Only the first = separates, so "--trace=a=b" gives the value "a=b". Arguments that don't
        // start with -- are left whole.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto flag = [&](bool& field) {
            // "--headless=0" is an error rather than a silent true.
            if (hasInline) {
                error = arg + " takes no value";
                return false;
            }
            field = true;
            return true;
        };
        // Gets the value from after the = or from the next argument. An inline value may be empty,
        // so options that need text check for that themselves.
        auto take = [&]() -> bool {
            if (hasInline) return true;
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, so "--fps -5" ends in the range message, not in an
            // unknown option.
            value = argv[++i];
            return true;
        };
        // Returns false so that a branch can report and leave in one statement. arg has lost its
        // inline part by now: "--fps=0" is reported as --fps with the value "0".
        auto bad = [&](const std::string& what) {
            error = "bad value for " + arg + ": \"" + value + "\" (" + what + ")";
            return false;
        };

        if (arg == "--headless") {
            if (!flag(headless)) return false;
        } else if (arg == "--debug") {
            if (!flag(debug)) return false;
        } else if (arg == "--test-mode") {
            if (!flag(testMode)) return false;
        } else if (arg == "--test-real-level-mode") {
            if (!flag(testRealLevelMode)) return false;
        } else if (arg == "--autoplay") {
            if (!flag(autoplay)) return false;
        } else if (arg == "--autoplay-skill") {
            if (!take()) return false;
            double v = 0;
            // parseDouble() has already refused negative numbers, so only the upper end is left to
            // check.
            if (!parseDouble(value, v) || v > 1) return bad("expected a number from 0 to 1");
            autoplaySkill = v;
        } else if (arg == "--autoplay-linger") {
            if (!take()) return false;
            // Can write straight into the field, because parseDouble() leaves it alone on failure.
            if (!parseDouble(value, autoplayLinger)) return bad("expected a non-negative number");
        } else if (arg == "--autoplay-until-level" || arg == "--start-level") {
            if (!take()) return false;
            long n = 0;
            // A start level begins at 1 because 0 in startLevel means not given, which the check
            // after the loop relies on. The autoplayer's level may be 0.
            if (!parseLong(value, arg == "--start-level" ? 1 : 0, 1000, n))
                return bad("expected a level number");
            if (arg == "--start-level")
                startLevel = static_cast<int>(n);
            else
                autoplayUntilLevel = static_cast<int>(n);
        } else if (arg == "--help" || arg == "-h") {
            if (!flag(help)) return false;
        } else if (arg == "--version") {
            if (!flag(version)) return false;
        } else if (arg == "--device") {
            if (!take()) return false;
            auto x = value.find('x');
            long w = 0, h = 0;
            // Cut at the first x, with each side a whole number from 64 to 16384; "1080x1920x2"
            // fails because "1920x2" is not one. Both sides are read before either field changes.
            if (x == std::string::npos || !parseLong(value.substr(0, x), 64, 16384, w) ||
                !parseLong(value.substr(x + 1), 64, 16384, h))
                return bad("expected WxH in pixels, such as 1080x1920");
            deviceWidth = static_cast<int>(w);
            deviceHeight = static_cast<int>(h);
        } else if (arg == "--platform") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            platform = value;
        } else if (arg == "--os-version") {
            if (!take()) return false;
            // Unlike the platform and the store, the version text may be empty.
            osVersion = value;
        } else if (arg == "--store") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            store = value;
        } else if (arg == "--reset") {
            if (!flag(reset)) return false;
        } else if (arg == "--data-dir") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            dataDir = value;
        } else if (arg == "--documents") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            documents = value;
        } else if (arg == "--seed") {
            if (!take()) return false;
            uint64_t s = 0;
            if (!parseUint64(value, s)) return bad("expected a non-negative integer");
            seed = s;
        } else if (arg == "--fps") {
            if (!take()) return false;
            long f = 0;
            // The lower limit of 1 means code that divides by the frame rate never gets zero from
            // this option.
            if (!parseLong(value, 1, 240, f)) return bad("expected an integer from 1 to 240");
            fps = static_cast<int>(f);
        } else if (arg == "--seconds") {
            if (!take()) return false;
            double s = 0;
            if (!parseDouble(value, s)) return bad("expected a non-negative number");
            seconds = s;
        } else if (arg == "--script") {
            if (!take()) return false;
            script = value;
        } else if (arg == "--trace") {
            if (!take()) return false;
            trace = value;
        } else if (arg == "--record" || arg == "--replay") {
            if (!take()) return false;
            if (value.empty()) return bad("empty");
            (arg == "--record" ? record : replay) = value;
        } else if (arg == "--screenshot-dir") {
            if (!take()) return false;
            screenshotDir = value;
        } else if (arg == "--screenshot-layers") {
            screenshotLayers = true;
        } else if (arg == "--network") {
            if (!take()) return false;
            // An empty text is refused here, so an empty network field can mean not given, which
            // standIns() resolves.
            if (value != "online" && value != "offline") return bad("expected online or offline");
            network = value;
        } else if (arg == "--login" || arg == "--facebook-login") {
            if (!take()) return false;
            // Both options share one answer format and differ only in the list they fill.
            auto& answers = arg == "--login" ? login : facebookLogin;
            if (!engine::services::StandInSettings::parseAnswers(value, answers))
                return bad("expected success, fail or cancel, or a comma-separated list of them");
        } else if (arg == "--service-reply-ms") {
            if (!take()) return false;
            long ms = 0;
            // Tested before the number, which would refuse the word. It leaves serviceReplyMs as
            // it was.
            if (value == "never") {
                serviceReplyNever = true;
            } else if (parseLong(value, 0, 600000, ms)) {
                serviceReplyMs = static_cast<double>(ms);
                // Lets a later number undo an earlier never, so the last one given wins.
                serviceReplyNever = false;
            } else {
                return bad("expected a whole number of ms from 0 to 600000, or never");
            }
        } else if (arg == "--facebook-dialog") {
            if (!take()) return false;
            // As with --network, the empty text is refused, which leaves it free to mean not
            // given.
            if (value != "ask" && value != "post" && value != "cancel" && value != "fail")
                return bad("expected ask, post, cancel or fail");
            facebookDialog = value;
        } else {
            error = "unknown option " + arg + " (see --help)";
            return false;
        }
    }
    // Combinations are checked only after all arguments are read, so the order in which options
    // were given does not matter.
    if (!replay.empty() && (autoplay || !script.empty())) {
        error = "--replay plays the recorded inputs; it takes no --autoplay or --script";
        return false;
    }
    // Catches a start level that would have no effect: 0 means it was not given, and anything else
    // needs one of the developer modes.
    if (startLevel && !testMode && !testRealLevelMode) {
        error = "--start-level needs --test-mode or --test-real-level-mode";
        return false;
    }
    return true;
}

// Builds a fresh settings object on each call and changes nothing here, so it can be called again
// after the fields change.
engine::services::StandInSettings CommandLine::standIns() const {
    using S = engine::services::StandInSettings;
    S s;
    s.login = login;
    s.facebookLogin = facebookLogin;
    s.replyMs = serviceReplyMs;
    // With never, replyMs still holds a delay for the other answers; only the unlock replies are
    // switched off.
    s.unlockReplies = !serviceReplyNever;
    // A headless run never reaches outside the machine.
    if (network == "online" || (network.empty() && headless))
        s.network = S::Network::Online;
    else if (network == "offline")
        s.network = S::Network::Offline;
    else
        s.network = S::Network::Probe;
    // Nobody can tap a dialog in a headless run, so it posts by default, while a window asks. A
    // choice given on the command line wins in both cases.
    const std::string dialog = facebookDialog.empty() ? (headless ? "post" : "ask") : facebookDialog;
    // parse() lets only four words through, so the last arm stands for "ask".
    s.facebookDialog = dialog == "post"     ? S::Dialog::Post
                       : dialog == "cancel" ? S::Dialog::Cancel
                       : dialog == "fail"   ? S::Dialog::Fail
                                            : S::Dialog::Ask;
    return s;
}

}  // namespace app
