/*
 * Turns a recorded session into checksummed text and back, and gathers the game events that a
 * replay is later compared by. A session starts from the resolved command line, event() adds
 * digests and finished runs as the game goes on, finish() closes it, and write() puts it out in
 * sections. read() goes the other way: it checks the frame of the file first, then each line, then
 * the limits that need the whole content, and applyTo() puts the settings back on a command line.
 * The section order and number formats of write() and read() must change together.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Script.h"

namespace app {

namespace {

// A session longer than this (six hours of game) is not one anybody played.
constexpr long kMaxSeconds = 6L * 3600L;
// Nor one left alone this long with nothing happening (the replay would only wait).
constexpr long kMaxIdleSeconds = 30L * 60L;

// The digits are significant ones: 9 bring a float back exactly and 17 a double, so a replay read
// and written again gives the same text.
std::string formatFloat(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Joins the names with commas and no spaces, the form parseAnswers takes back when the replay is
// read and applied.
std::string answersText(const std::vector<engine::services::LoginAnswer>& answers) {
    std::string s;
    for (auto a : answers) s += (s.empty() ? "" : ",") + std::string(engine::services::StandInSettings::name(a));
    return s;
}

const char* phaseName(engine::TouchPhase p) { return engine::touchPhaseName(p); }

// Compares with the same names the writer uses, so the two directions cannot drift apart. On
// false, out is left as it was.
bool parsePhase(const std::string& s, engine::TouchPhase& out) {
    using P = engine::TouchPhase;
    for (P p : {P::Began, P::Moved, P::Ended, P::Cancelled})
        if (s == engine::touchPhaseName(p)) {
            out = p;
            return true;
        }
    return false;
}

// A replay's numbers are short: a longer field is damage, whatever it parses to.
bool parseField(const std::string& s, long lo, long hi, long& out) {
    return s.size() <= 20 && parseLong(s, lo, hi, out);
}

// strtoull alone would skip a leading space and accept a sign, turning "-1" into a huge value, so
// these are refused first. Twenty digits fit the largest value, 18446744073709551615; one more
// than that has as many digits and is caught by errno.
bool parseU64(const std::string& s, uint64_t& out, int base = 10) {
    if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+' || s[0] == ' ') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, base);
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

// strtod also accepts "inf" and "nan"; neither may get through, since a NaN would pass the range
// comparisons made on touch coordinates later.
bool parseFinite(const std::string& s, double& out) {
    if (s.empty() || s.size() > 40) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Runs of blanks count as one separator and are lost, so fields that may hold spaces are taken
// from the uncut line instead.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

}  // namespace

// The 64-bit FNV-1a hash: xor a byte in, then multiply, wrapping at 64 bits. The bytes are taken
// as unsigned so that values above 127 hash alike whether plain char is signed or not.
uint64_t Replay::checksum(const std::string& text) {
    uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// The 32-bit form of the same hash, with the running value passed in. Hashing "ab" and then "c"
// from that result equals hashing "abc" at once, which lets event() extend a frame's digest.
uint32_t Replay::digest(uint32_t h, const std::string& bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The seed comes separately because the command line's own is optional, while a replay must name
// the one in use. Files, inputs, checks and runs are not filled here.
Replay Replay::fromCommandLine(const CommandLine& cl, uint64_t seed) {
    Replay r;
    r.version = UMBRAWOOD_VERSION;
    r.seed = seed;
    r.fps = cl.fps;
    r.deviceWidth = cl.deviceWidth;
    r.deviceHeight = cl.deviceHeight;
    r.platform = cl.platform;
    r.osVersion = cl.osVersion;
    r.store = cl.store;
    // Test mode wins when both developer modes are set.
    r.mode = cl.testMode ? "test" : cl.testRealLevelMode ? "test-real" : "normal";
    // Zero stands for no start level: write() then leaves the line out and applyTo() clears the
    // option.
    r.startLevel = cl.startLevel.value_or(0);
    // The answers in force, resolved the way the stand-ins resolve them for this run.
    const engine::services::StandInSettings s = cl.standIns();
    using S = engine::services::StandInSettings;
    r.network = s.network == S::Network::Online ? "online" : s.network == S::Network::Offline ? "offline" : "probe";
    r.login = answersText(s.login);
    r.facebookLogin = answersText(s.facebookLogin);
    // The cast drops fractions, so 300.7 becomes "300"; the reader takes whole milliseconds only.
    r.serviceReplyMs = s.unlockReplies ? std::to_string(static_cast<long>(s.replyMs)) : "never";
    r.facebookDialog = s.facebookDialog == S::Dialog::Post     ? "post"
                       : s.facebookDialog == S::Dialog::Cancel ? "cancel"
                       : s.facebookDialog == S::Dialog::Fail   ? "fail"
                                                               : "ask";
    return r;
}

// Overwrites just the settings a replay carries; paths, window and autoplay options keep what the
// command line gave them.
void Replay::applyTo(CommandLine& cl) const {
    cl.seed = seed;
    cl.fps = fps;
    cl.deviceWidth = deviceWidth;
    cl.deviceHeight = deviceHeight;
    cl.platform = platform;
    cl.osVersion = osVersion;
    cl.store = store;
    cl.testMode = mode == "test";
    cl.testRealLevelMode = mode == "test-real";
    if (startLevel > 0)
        cl.startLevel = startLevel;
    else
        cl.startLevel.reset();
    // A probe's answer came from the network of the day; a replay never reaches outside, and
    // the answer it had is the one the login screen showed, which the inputs that follow show.
    cl.network = network == "offline" ? "offline" : "online";
    // The results go unchecked because read() has already refused any text parseAnswers does not
    // take.
    engine::services::StandInSettings::parseAnswers(login, cl.login);
    engine::services::StandInSettings::parseAnswers(facebookLogin, cl.facebookLogin);
    if (serviceReplyMs == "never") {
        cl.serviceReplyNever = true;
    } else {
        // Cleared explicitly, or a "never" given on the command line would outlast a replay that
        // has a reply time.
        cl.serviceReplyNever = false;
        cl.serviceReplyMs = std::strtod(serviceReplyMs.c_str(), nullptr);
    }
    cl.facebookDialog = facebookDialog;
}

// Call this after the last event, since the probe's answer is known only from the events seen so
// far. One steady answer replaces "probe"; with none, or with mixed ones, the word stays.
void ReplayRecorder::finish(long endFrame, double gameMs) {
    replay_.endFrame = endFrame;
    replay_.gameMs = gameMs;
    if (replay_.network == "probe" && !probeAnswer_.empty() && !probeMixed_) replay_.network = probeAnswer_;
}

// The first of equal scores wins: 40, 70, 70 gives the second run. The answer is null without
// runs, and it points into runs, so it is valid only until that list changes.
const Replay::Run* Replay::best() const {
    const Run* b = nullptr;
    for (const Run& r : runs)
        if (!b || r.score > b->score) b = &r;
    return b;
}

// The order of the lines is part of the format: the reader wants the required header lines before
// any input, check, run or end, and refuses a section that comes after a later one.
std::string Replay::write() const {
    std::ostringstream o;
    o << kMagic << ' ' << kFormat << '\n';
    o << "version " << version << '\n';
    o << "seed " << seed << '\n';
    o << "fps " << fps << '\n';
    o << "device " << deviceWidth << 'x' << deviceHeight << '\n';
    o << "platform " << platform << '\n';
    o << "os-version " << osVersion << '\n';
    o << "store " << store << '\n';
    o << "mode " << mode << '\n';
    // The reader accepts 1 to 1000 here, so a written 0 would make the whole file unreadable.
    if (startLevel > 0) o << "start-level " << startLevel << '\n';
    o << "network " << network << '\n';
    o << "login " << login << '\n';
    o << "service-reply-ms " << serviceReplyMs << '\n';
    o << "facebook-login " << facebookLogin << '\n';
    o << "facebook-dialog " << facebookDialog << '\n';
    // The JSON quoting turns line breaks into escapes, which keeps a file of many lines on one.
    // The name is written bare and ends at the first space for the reader, so it must not contain
    // one.
    for (const File& f : files) o << "file " << f.name << ' ' << nlohmann::json(f.content).dump() << '\n';
    for (const Input& in : inputs) {
        const engine::InputEvent& e = in.event;
        o << "input " << in.frame << ' ';
        switch (e.kind) {
            case engine::InputEvent::Kind::Touch:
                o << "touch " << phaseName(e.phase) << ' ' << formatFloat(e.x, 9) << ' ' << formatFloat(e.y, 9) << ' '
                  << e.id;
                break;
            case engine::InputEvent::Kind::Key:
                o << "key " << engine::keyPhaseName(e.keyPhase) << ' ' << e.key;
                break;
            case engine::InputEvent::Kind::Suspend:
                o << "suspend";
                break;
            case engine::InputEvent::Kind::Resume:
                o << "resume";
                break;
        }
        o << '\n';
    }
    char hex[24];
    for (const Check& c : checks) {
        // Padded with zeros because the reader demands exactly eight digits: 0x2a is written as
        // 0000002a.
        std::snprintf(hex, sizeof hex, "%08" PRIx32, c.digest);
        o << "check " << c.frame << ' ' << hex << '\n';
    }
    for (const Run& r : runs) o << "run " << r.frame << ' ' << r.cause << ' ' << r.score << ' ' << r.levels << '\n';
    o << "end " << endFrame << ' ' << formatFloat(gameMs, 17) << '\n';
    std::string text = o.str();
    // Covers all the text so far, including the line break after the end line, which is the same
    // stretch read() hashes.
    std::snprintf(hex, sizeof hex, "%016" PRIx64, checksum(text));
    return text + "checksum " + hex + "\n";
}

// The result may be used as a replay only on Problem::None. A failure part way leaves out with the
// lines read up to there, and error set.
Replay::Problem Replay::read(const std::string& text, Replay& out, std::string& error) {
    out = Replay{};
    const std::string magic = std::string(kMagic) + " ";
    if (text.compare(0, magic.size(), magic) != 0) {
        error = "not a replay: it does not start with \"" + std::string(kMagic) + "\"";
        return Problem::Damaged;
    }
    const size_t firstEnd = text.find('\n');
    long format = 0;
    if (firstEnd == std::string::npos ||
        !parseField(text.substr(magic.size(), firstEnd - magic.size()), 1, 1000000, format)) {
        error = "line 1: no format number after \"" + std::string(kMagic) + "\"";
        return Problem::Damaged;
    }
    // Judged before the checksum, so that a file of another format is reported as such and not as
    // damage, even if its later lines look different.
    if (format != kFormat) {
        error = "replay format " + std::to_string(format) + "; this game reads format " + std::to_string(kFormat);
        return Problem::OtherVersion;
    }
    // The checksum line closes the file; without it the file was cut short.
    if (text.empty() || text.back() != '\n') {
        error = "truncated: the file does not end with its checksum line";
        return Problem::Damaged;
    }
    // The search starts before the closing line break. In "ab\ncd\n" it finds position 2, so the
    // last line starts at 3 and is "cd". With a single line nothing is found, and npos + 1 wraps
    // to 0, the start of the text.
    const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string last = text.substr(lastStart, text.size() - 1 - lastStart);
    uint64_t sum = 0;
    if (last.compare(0, 9, "checksum ") != 0 || last.size() != 9 + 16 || !parseU64(last.substr(9), sum, 16)) {
        error = "truncated: the file does not end with its checksum line";
        return Problem::Damaged;
    }
    // The body keeps its own final line break, so the search for a line's end in the loop below
    // always finds one.
    const std::string body = text.substr(0, lastStart);
    if (checksum(body) != sum) {
        error = "damaged or edited: the checksum does not match the content";
        return Problem::Damaged;
    }

    // The section only moves forward as lines are read. A section may be missing altogether: runs
    // can follow the inputs with no checks between them.
    enum Section { Header, Inputs, Checks, Runs, End } section = Header;
    // One slot each for version, seed, fps, device, platform, os-version and store, in that order.
    // The other header lines are optional and leave the defaults of Replay in place.
    bool have[7] = {};
    bool ended = false;
    long lineNo = 1;
    size_t pos = firstEnd + 1;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return Problem::Damaged;
    };
    while (pos < body.size()) {
        ++lineNo;
        const size_t nl = body.find('\n', pos);
        const std::string line = body.substr(pos, nl - pos);
        pos = nl + 1;
        // A line without a space is all key and has an empty rest.
        const size_t sp = line.find(' ');
        const std::string key = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        const std::vector<std::string> w = words(rest);
        if (ended) return fail("\"" + key + "\" after the end line");
        if (key == "input" || key == "check" || key == "run" || key == "end") {
            if (!(have[0] && have[1] && have[2] && have[3] && have[4] && have[5] && have[6]))
                return fail("the header lacks version, seed, fps, device, platform, os-version or store");
        }
        if (key == "version") {
            if (rest.empty()) return fail("empty version");
            // Only stored here. It is compared after everything else, so damage is reported ahead
            // of a version difference.
            out.version = rest;
            have[0] = true;
        } else if (key == "seed") {
            if (!parseU64(rest, out.seed)) return fail("bad seed \"" + rest + "\"");
            have[1] = true;
        } else if (key == "fps") {
            long f = 0;
            if (!parseField(rest, 1, 240, f)) return fail("bad fps \"" + rest + "\"");
            out.fps = static_cast<int>(f);
            have[2] = true;
        } else if (key == "device") {
            const size_t x = rest.find('x');
            long dw = 0, dh = 0;
            if (x == std::string::npos || !parseField(rest.substr(0, x), 64, 16384, dw) ||
                !parseField(rest.substr(x + 1), 64, 16384, dh))
                return fail("bad device \"" + rest + "\"");
            out.deviceWidth = static_cast<int>(dw);
            out.deviceHeight = static_cast<int>(dh);
            have[3] = true;
        } else if (key == "platform" || key == "os-version" || key == "store") {
            // An empty os-version is allowed, but its line must still be there.
            if (key != "os-version" && rest.empty()) return fail("empty " + key);
            (key == "platform" ? out.platform : key == "store" ? out.store : out.osVersion) = rest;
            have[key == "platform" ? 4 : key == "os-version" ? 5 : 6] = true;
        } else if (key == "mode") {
            if (rest != "normal" && rest != "test" && rest != "test-real") return fail("bad mode \"" + rest + "\"");
            out.mode = rest;
        } else if (key == "start-level") {
            long l = 0;
            if (!parseField(rest, 1, 1000, l)) return fail("bad start-level \"" + rest + "\"");
            out.startLevel = static_cast<int>(l);
        } else if (key == "network") {
            if (rest != "online" && rest != "offline" && rest != "probe") return fail("bad network \"" + rest + "\"");
            out.network = rest;
        } else if (key == "login" || key == "facebook-login") {
            std::vector<engine::services::LoginAnswer> a;
            // Parsed only to test it; the text itself is kept, so that write() repeats it
            // unchanged.
            if (!engine::services::StandInSettings::parseAnswers(rest, a)) return fail("bad " + key + " \"" + rest + "\"");
            (key == "login" ? out.login : out.facebookLogin) = rest;
        } else if (key == "service-reply-ms") {
            long ms = 0;
            if (rest != "never" && !parseField(rest, 0, 600000, ms)) return fail("bad service-reply-ms \"" + rest + "\"");
            out.serviceReplyMs = rest;
        } else if (key == "facebook-dialog") {
            if (rest != "ask" && rest != "post" && rest != "cancel" && rest != "fail")
                return fail("bad facebook-dialog \"" + rest + "\"");
            out.facebookDialog = rest;
        } else if (key == "file") {
            if (section != Header) return fail("a file after the inputs");
            const size_t sp2 = rest.find(' ');
            const std::string name = rest.substr(0, sp2);
            // The name must be a single path component: "a/b" and ".." are both refused.
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                return fail("bad file name \"" + name + "\"");
            // With exceptions off, bad JSON gives a discarded value, which is not a string.
            // Missing content, broken quoting and a bare number thus all end in the one error
            // below.
            nlohmann::json content = nlohmann::json::parse(sp2 == std::string::npos ? "" : rest.substr(sp2 + 1), nullptr,
                                                           false);
            if (!content.is_string()) return fail("the content of " + name + " is not a quoted text");
            out.files.push_back({name, content.get<std::string>()});
        } else if (key == "input") {
            if (section > Inputs) return fail("an input after the checks, runs or end");
            section = Inputs;
            Input in;
            // The bound is six hours at the highest rate, 21600 × 240 = 5184000 frames; the limit
            // for the actual fps follows after the loop. Several inputs may share a frame, so only
            // a step backwards is an error.
            if (w.size() < 2 || !parseField(w[0], 1, kMaxSeconds * 240, in.frame)) return fail("bad input frame");
            if (!out.inputs.empty() && in.frame < out.inputs.back().frame)
                return fail("input at frame " + std::to_string(in.frame) + " follows one at frame " +
                            std::to_string(out.inputs.back().frame) + ": the inputs are out of order");
            engine::InputEvent& e = in.event;
            if (w[1] == "touch") {
                long id = 0;
                double x = 0, y = 0;
                if (w.size() != 6 || !parsePhase(w[2], e.phase) || !parseFinite(w[3], x) || !parseFinite(w[4], y) ||
                    !parseField(w[5], 0, 1000000, id))
                    return fail("bad touch input");
                if (std::fabs(x) > kMaxTouchCoordinate || std::fabs(y) > kMaxTouchCoordinate)
                    return fail("a touch at " + w[3] + " " + w[4] + " is off any screen");
                e.kind = engine::InputEvent::Kind::Touch;
                e.x = static_cast<float>(x);
                e.y = static_cast<float>(y);
                e.id = static_cast<int>(id);
            } else if (w[1] == "key") {
                // The key's name is the rest of the line: names such as "left shift" hold spaces.
                const std::string head = w[0] + " key ";
                if (w.size() < 4 || !engine::parseKeyPhase(w[2], e.keyPhase) ||
                    rest.compare(0, head.size(), head) != 0)
                    return fail("bad key input");
                e.kind = engine::InputEvent::Kind::Key;
                // Skips the frame, the word key, the phase and one space after each. In "12 key
                // PPPP left shift" that is 7 + 4 + 1 = 12 characters, which leaves "left shift".
                e.key = rest.substr(head.size() + w[2].size() + 1);
            } else if (w[1] == "suspend" && w.size() == 2) {
                e.kind = engine::InputEvent::Kind::Suspend;
            } else if (w[1] == "resume" && w.size() == 2) {
                e.kind = engine::InputEvent::Kind::Resume;
            } else {
                return fail("unknown input \"" + w[1] + "\"");
            }
            out.inputs.push_back(in);
        } else if (key == "check") {
            if (section > Checks) return fail("a check after the runs or end");
            section = Checks;
            Check c;
            uint64_t d = 0;
            if (w.size() != 2 || !parseField(w[0], 1, kMaxSeconds * 240, c.frame) || w[1].size() != 8 ||
                !parseU64(w[1], d, 16))
                return fail("bad check");
            // Stricter than for inputs: event() merges all of a frame's events into one check, so
            // a repeated frame is an error too.
            if (!out.checks.empty() && c.frame <= out.checks.back().frame) return fail("checks out of order");
            c.digest = static_cast<uint32_t>(d);
            out.checks.push_back(c);
        } else if (key == "run") {
            if (section > Runs) return fail("a run after the end");
            section = Runs;
            Run r;
            long levels = 0;
            // The cause is a single word, since a space in it would change the number of fields.
            if (w.size() != 4 || !parseField(w[0], 1, kMaxSeconds * 240, r.frame) || w[1].empty() ||
                !parseField(w[2], -1000000000L, 1000000000L, r.score) || !parseField(w[3], 0, 100000, levels))
                return fail("bad run");
            r.cause = w[1];
            r.levels = static_cast<int>(levels);
            out.runs.push_back(r);
        } else if (key == "end") {
            double ms = 0;
            // Frame 0 is accepted, for a session that ended before its first frame.
            if (w.size() != 2 || !parseField(w[0], 0, kMaxSeconds * 240, out.endFrame) || !parseFinite(w[1], ms) || ms < 0)
                return fail("bad end");
            out.gameMs = ms;
            section = End;
            ended = true;
        } else {
            return fail("unknown line \"" + key + "\"");
        }
    }
    if (!ended) {
        // Names the line where the end line was expected, one past the last one read.
        ++lineNo;
        return fail("no end line");
    }
    // At 60 fps this allows 21600 × 60 = 1296000 frames.
    if (out.endFrame > kMaxSeconds * out.fps) return fail("longer than " + std::to_string(kMaxSeconds / 3600) + " hours");
    // Nothing happens in a session's idle tail that a replay must spend long re-running.
    long lastFrame = 0;
    if (!out.inputs.empty()) lastFrame = std::max(lastFrame, out.inputs.back().frame);
    if (!out.checks.empty()) lastFrame = std::max(lastFrame, out.checks.back().frame);
    // Inputs and checks are known to be in order, so their last entry is enough; the order of runs
    // is not checked, so each is looked at.
    for (const Run& r : out.runs) lastFrame = std::max(lastFrame, r.frame);
    // At 60 fps the tail may be 108000 frames. With no inputs, checks or runs the last frame is 0,
    // so the limit holds for the whole session.
    if (out.endFrame - lastFrame > kMaxIdleSeconds * out.fps)
        return fail("the end comes more than " + std::to_string(kMaxIdleSeconds / 60) +
                    " minutes after the last input or event");
    // One frame past the end is still accepted: with an end at 100, an input at 101 passes and one
    // at 102 does not.
    for (const Input& in : out.inputs)
        if (in.frame > out.endFrame + 1) return fail("an input after the end frame");
    if (out.version != UMBRAWOOD_VERSION) {
        error = "recorded by version " + out.version + "; this is " + UMBRAWOOD_VERSION;
        return Problem::OtherVersion;
    }
    return Problem::None;
}

// True means that the event went into a check; probe answers, debug-only moves and other types
// give false. Frames must not go backwards from call to call, or read() would refuse the checks.
bool ReplayRecorder::event(long frame, const char* type, const nlohmann::json& fields) {
    const std::string t = type;
    if (t == "standin" && fields.value("provider", "") == "reachability" && fields.value("mode", "") == "probe") {
        // A real probe's answer becomes the answer the replay gives; answers that changed
        // during the session cannot be given, and stay "probe" (replayed as online).
        const std::string answer = fields.value("reachable", false) ? "online" : "offline";
        if (replay_.network == "probe" && !probeAnswer_.empty() && probeAnswer_ != answer) probeMixed_ = true;
        probeAnswer_ = answer;
        return false;
    }
    if (t != "hero" && t != "level" && t != "run") return false;
    // Hero moves are traced only with --debug; a replay checks the same either way.
    if (t == "hero" && fields.value("state", "") == "move") return false;
    if (t == "level" && fields.value("event", "") == "passed") ++levelsPassed_;
    if (t == "run") {
        const std::string ev = fields.value("event", "");
        // The count starts again with each prepared run, so an ended run reports only its own
        // levels.
        if (ev == "prepared") levelsPassed_ = 0;
        if (ev == "ended") {
            Replay::Run r;
            r.frame = frame;
            r.cause = fields.value("cause", "unknown");
            // Rounded to the nearest whole number, halves away from zero, because the reader takes
            // no fractions.
            r.score = std::lround(fields.value("score", 0.0));
            r.levels = levelsPassed_;
            replay_.runs.push_back(r);
        }
    }
    // A new frame starts from the fixed FNV value and a further event in the same frame goes on
    // from its digest. Events at frames 7, 7 and 9 make two checks, and a difference at 7 does not
    // carry over into 9.
    const uint32_t seed = replay_.checks.empty() || replay_.checks.back().frame != frame ? 2166136261u
                                                                                           : replay_.checks.back().digest;
    // The dump is compact, so the same fields give the same bytes. Text that is not valid UTF-8
    // gets replacement characters; the strict default would throw.
    const uint32_t d = Replay::digest(seed, t + fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (replay_.checks.empty() || replay_.checks.back().frame != frame)
        replay_.checks.push_back({frame, d});
    else
        replay_.checks.back().digest = d;
    return true;
}

}  // namespace app
