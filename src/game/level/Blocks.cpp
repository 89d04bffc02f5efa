/*
 * Reads the block table from JSON and hands out its records by number. Loading reads the file and
 * passes the text to the parser, which goes through the records one by one and adds a line to the
 * caller's problem list for what it cannot accept. A bad value is replaced or left out and reading
 * goes on; only an unreadable file, text that is not a list, or too many records makes it fail.
 * The shared table is loaded this way on first use.
 */
#include "game/level/Blocks.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

namespace {


std::string where(size_t index, const std::string& id) {
    std::string w = "record " + std::to_string(index + 1);
    if (!id.empty()) w += " (" + id + ")";
    return w;
}

// The replace handler substitutes invalid UTF-8, where the default one would throw in the middle
// of describing a problem.
std::string dumped(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The list under `key`, or null (with the problem said) when it is missing, not a list, or
// longer than a block may hold.
const nlohmann::json* boundedList(const nlohmann::json& rec, const char* key, const std::string& w,
                                  std::vector<std::string>* problems) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_array()) {
        if (problems) problems->push_back(w + ": `" + key + "` is not a list");
        return nullptr;
    }
    if (it->size() > Blocks::kMaxObjects) {
        if (problems)
            problems->push_back(w + ": `" + key + "` holds more than " + std::to_string(Blocks::kMaxObjects) +
                                " objects");
        // A list that is too long is dropped whole, not cut; it stays empty in the record, so
        // size() is 0 and the block places no objects.
        return nullptr;
    }
    return &*it;
}

// Reads a list of integers; anything that is not a whole number is a problem (and reads as 0,
// which no type or attribute uses).
void readInts(const nlohmann::json& rec, const char* key, std::vector<int>& out, const std::string& w,
              std::vector<std::string>* problems) {
    const nlohmann::json* list = boundedList(rec, key, w, problems);
    if (!list) return;
    out.reserve(list->size());
    for (const auto& v : *list) {
        // A whole number may be written 3.0 as well as 3. The range is tested on the double before
        // the cast, because a value too big for int has no defined conversion.
        const bool whole = v.is_number() && std::floor(v.get<double>()) == v.get<double>();
        if (whole && std::fabs(v.get<double>()) <= Blocks::kMaxWhole) {
            out.push_back(static_cast<int>(v.get<double>()));
        } else {
            if (problems)
                problems->push_back(w + ": `" + key + "` holds " + dumped(v) + ", not a whole number from -" +
                                    std::to_string(Blocks::kMaxWhole) + " to " + std::to_string(Blocks::kMaxWhole));
            // The 0 keeps the lists parallel: without it, each later entry would move to the
            // object before.
            out.push_back(0);
        }
    }
}

void readNumbers(const nlohmann::json& rec, const char* key, std::vector<float>& out, const std::string& w,
                 std::vector<std::string>* problems) {
    const nlohmann::json* list = boundedList(rec, key, w, problems);
    if (!list) return;
    out.reserve(list->size());
    for (const auto& v : *list) {
        if (v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= Blocks::kMaxCoordinate) {
            out.push_back(v.get<float>());
        } else {
            if (problems)
                problems->push_back(w + ": `" + key + "` holds " + dumped(v) + ", not a coordinate from -" +
                                    std::to_string(int(Blocks::kMaxCoordinate)) + " to " +
                                    std::to_string(int(Blocks::kMaxCoordinate)));
            out.push_back(0.f);
        }
    }
}

}  // namespace

// With 5 types, 5 x values, 3 y values and 5 attributes, the record counts 3 objects.
size_t BlockRecord::size() const { return std::min({t.size(), x.size(), y.size(), a.size()}); }

const std::vector<std::string>& Blocks::types() {
    static const std::vector<std::string> names{"rock_small", "rock_3cell", "rock_4cell", "rock_5cell",
                                                "rock_big",   "saw_round",  "saw_long",   "leaf_small",
                                                "bat",        "spider",     "mace"};
    return names;
}

const std::string& Blocks::typeName(int n) {
    // Static, so the reference returned for an unknown number stays valid after the call.
    static const std::string none;
    if (n < 1 || n > kNumTypes) return none;
    return types()[static_cast<size_t>(n - 1)];
}

const Blocks& Blocks::shared() {
    // The lambda runs once, on the first call, and the language makes other threads wait until it
    // is done. A failed load still returns the table, which is then empty.
    static const Blocks shipped = [] {
        Blocks b;
        std::vector<std::string> problems;
        std::string path = engine::Files::resourcePath("asset/levels/blocks.json");
        if (!b.load(path, &problems)) engine::Log::error("Blocks: cannot read " + path);
        // A damaged record still plays as far as it can; the checker is where this is caught.
        for (const std::string& p : problems) engine::Log::debug("Blocks: " + p);
        return b;
    }();
    return shipped;
}

bool Blocks::parse(const std::string& text, std::vector<std::string>* problems) {
    // Cleared before anything can fail, so a table that is parsed again keeps no old records.
    blocks_.clear();
    // With exceptions turned off, malformed text comes back as a discarded value to test for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        if (problems) problems->push_back("the table is not a JSON list");
        return false;
    }
    if (doc.size() > kMaxRecords) {
        if (problems) problems->push_back("the table holds more than " + std::to_string(kMaxRecords) + " records");
        return false;
    }
    blocks_.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& rec = doc[i];
        BlockRecord b;
        if (!rec.is_object()) {
            if (problems) problems->push_back(where(i, "") + ": not a record");
            // The blank record keeps the numbering: were record 5 left out, get(5) would return
            // the sixth.
            blocks_.push_back(std::move(b));
            continue;
        }
        auto id = rec.find("id");
        if (id != rec.end() && id->is_string()) {
            b.id = id->get<std::string>();
        } else if (problems) {
            problems->push_back(where(i, "") + ": no text `id`");
        }
        std::string w = where(i, b.id);
        auto s = rec.find("s");
        if (s != rec.end()) {
            // Unlike the lists, the road length must be written as an integer, so 12.0 is refused.
            // Comparing as double keeps a huge number from wrapping before it is tested. A refused
            // length leaves s unset, which means no road.
            if ((s->is_number_integer() || s->is_number_unsigned()) && s->get<double>() >= 0 &&
                s->get<double>() <= kMaxRoadCells) {
                b.s = s->get<int>();
            } else if (problems) {
                problems->push_back(w + ": `s` is " + dumped(*s) + ", not a road length from 0 to " +
                                    std::to_string(kMaxRoadCells) + " cells");
            }
        }
        readInts(rec, "t", b.t, w, problems);
        readNumbers(rec, "x", b.x, w, problems);
        readNumbers(rec, "y", b.y, w, problems);
        readInts(rec, "a", b.a, w, problems);
        blocks_.push_back(std::move(b));
    }
    return true;
}

bool Blocks::load(const std::string& path, std::vector<std::string>* problems) {
    std::string text;
    if (!engine::Files::readFile(path, text)) {
        blocks_.clear();
        if (problems) problems->push_back("cannot read " + path);
        return false;
    }
    return parse(text, problems);
}

const BlockRecord* Blocks::get(int n) const {
    if (n < 1 || n > size()) return nullptr;
    return &blocks_[static_cast<size_t>(n - 1)];
}

}  // namespace game
