/*
 * Turns script text into a list of commands ordered by time. Each line loses its comment, is split
 * at whitespace and is checked by a small helper for its argument shape: a point, a single word or
 * nothing. The first bad line ends the parse with its number in the error. Sorting waits until
 * every line has passed, so after a failure the output holds the earlier commands in file order
 * and should not be run.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
// The whole string must be a finite number: "12x" leaves text behind, and "1e999" overflows to
// infinity. Without the empty check, "" would pass as 0, since strtod stops at once on the
// terminator.
bool number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(v);
}
}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // strtod would stop at a NUL and read "160<NUL>junk" as 160.
        if (raw.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": holds a NUL byte";
            return false;
        }
        // The cut falls at the first '#' even inside a word, so "key a#b" presses a. Blank and
        // comment-only lines still advance the line count.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream line(raw);
        std::vector<std::string> words;
        for (std::string w; line >> w;) words.push_back(w);
        if (words.empty()) continue;
        // Always answers false, so a caller can record the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        double t = 0;
        if (!number(words[0], t) || t < 0) return fail("expected a time in ms, got \"" + words[0] + "\"");
        c.time = t;
        if (words.size() < 2) return fail("missing command");
        const std::string& cmd = words[1];
        size_t args = words.size() - 2;
        // The count is tested first, which keeps words[2] and words[3] in range. The limit is
        // tested on the doubles, before they narrow to float.
        auto point = [&](ScriptCommand::Kind k) {
            double x = 0, y = 0;
            if (args != 2 || !number(words[2], x) || !number(words[3], y)) return fail(cmd + " needs X Y");
            if (std::fabs(x) > kMaxTouchCoordinate || std::fabs(y) > kMaxTouchCoordinate)
                return fail(cmd + " at " + words[2] + " " + words[3] + " is off any screen");
            c.kind = k;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        };
        auto none = [&](ScriptCommand::Kind k) {
            if (args != 0) return fail(cmd + " takes no arguments");
            c.kind = k;
            return true;
        };
        auto word = [&](ScriptCommand::Kind k) {
            if (args != 1) return fail(cmd + " needs one name");
            c.kind = k;
            c.arg = words[2];
            return true;
        };
        bool ok;
        if (cmd == "tap") ok = point(ScriptCommand::Kind::Tap);
        else if (cmd == "press") ok = point(ScriptCommand::Kind::Press);
        else if (cmd == "move") ok = point(ScriptCommand::Kind::Move);
        else if (cmd == "release") ok = point(ScriptCommand::Kind::Release);
        else if (cmd == "back") ok = none(ScriptCommand::Kind::Back);
        else if (cmd == "key") ok = word(ScriptCommand::Kind::Key);
        else if (cmd == "suspend") ok = none(ScriptCommand::Kind::Suspend);
        else if (cmd == "resume") ok = none(ScriptCommand::Kind::Resume);
        else if (cmd == "screenshot") {
            // A parsed word is never empty, so its first character can be read once word() has
            // succeeded.
            ok = word(ScriptCommand::Kind::Screenshot);
            // The name becomes a file in the screenshot folder and must stay there.
            if (ok && (c.arg[0] == '.' || c.arg.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") !=
                                              std::string::npos))
                return fail("screenshot name \"" + c.arg + "\" may hold only letters, digits, '_', '-' and '.'");
        }
        else if (cmd == "quit") ok = none(ScriptCommand::Kind::Quit);
        else return fail("unknown command \"" + cmd + "\"");
        if (!ok) return false;
        out.push_back(c);
    }
    // Lines may come in any order, but the simulator plays the list front to back with one index.
    // Times 100, 50, 100 become 50, 100, 100, with the two at 100 still in file order, so a press
    // written before its release stays before it.
    std::stable_sort(out.begin(), out.end(), [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return true;
}

}  // namespace app
