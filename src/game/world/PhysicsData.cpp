/*
 * Turns JSON text into lookup tables: fixtures by body name, and eye offsets and colours by hero
 * frame. Each text is checked in full before a table is handed out, so one bad entry rejects the
 * whole of it. physicsData and shared log such a failure and go on with empty tables, and the
 * lookups answer an unknown name with a default. Lengths are scaled once, while parsing, so
 * fixtureDefs has only to copy them into the engine's form.
 */
#include "game/world/PhysicsData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

namespace {
// get returns a reference, so its answer for an unknown name needs a list that outlives the call.
const std::vector<PhysicsData::Fixture> kNone;

}  // namespace

const std::vector<PhysicsData::Fixture>& PhysicsData::get(const std::string& name) const {
    auto it = data.find(name);
    return it == data.end() ? kNone : it->second;
}

// Here i counts from 1: with two fixtures, 1 and 2 give their ids, while 0 and 3 give an empty
// text. An unknown name has no fixtures, so every i does.
std::string PhysicsData::getFixtureId(const std::string& name, int i) const {
    const auto& f = get(name);
    return i >= 1 && i <= static_cast<int>(f.size()) ? f[static_cast<size_t>(i - 1)].pe_fixture_id : "";
}

// Keeps the order of the list, so the def at index 0 belongs to the fixture getFixtureId calls 1.
// An unknown name gives no defs.
std::vector<engine::FixtureDef> PhysicsData::fixtureDefs(const std::string& name) const {
    std::vector<engine::FixtureDef> out;
    for (const Fixture& f : get(name)) {
        engine::FixtureDef d;
        d.density = f.density;
        d.friction = f.friction;
        d.bounce = f.bounce;
        d.categoryBits = f.categoryBits;
        d.maskBits = f.maskBits;
        d.groupIndex = f.groupIndex;
        d.radius = f.radius;
        // Testing i + 1 keeps the pair inside the list. For a circle the shape is empty, 1 < 0
        // fails at once and the polygon stays empty.
        for (size_t i = 0; i + 1 < f.shape.size(); i += 2) d.polygon.push_back({f.shape[i], f.shape[i + 1]});
        out.push_back(std::move(d));
    }
    return out;
}

namespace {
// Reads member key of a fixture as a finite number within [lo, hi]; absent gives fallback.
bool readNumber(const nlohmann::json& f, const char* key, double lo, double hi, double fallback, double& out,
                const std::string& where, std::string& error) {
    // A key that is present but null is not absent: it fails the number test below.
    auto it = f.find(key);
    if (it == f.end()) {
        out = fallback;
        return true;
    }
    // The type test has to come first, since get<double> throws on a text or a null.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
        error = where + ": `" + key + "` is " + it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                ", not a number from " + nlohmann::json(lo).dump() + " to " + nlohmann::json(hi).dump();
        return false;
    }
    out = it->get<double>();
    return true;
}
}  // namespace

namespace {
// The limits a fixture's numbers must keep to, for bodies at the given scale.
struct Limits {
    float scale;
    // maxCoord is in the file's units, before scaling: at scale 2 it is half of kMaxExtent.
    double maxCoord, maxMaterial;
};

using Fixture = PhysicsData::Fixture;

// Without a filter the fixture keeps the values it was made with. A filter that leaves out a key
// gets 1, 0xFFFF or 0 for it.
bool readFilter(const nlohmann::json& f, const std::string& where, Fixture& fx, std::string& error) {
    auto flt = f.find("filter");
    if (flt == f.end()) return true;
    if (!flt->is_object()) {
        error = where + ": `filter` is not a record";
        return false;
    }
    const std::string fw = where + " filter";
    double v = 0;
    if (!readNumber(*flt, "categoryBits", 0, 0xFFFF, 1, v, fw, error)) return false;
    // The range check above makes the cast fit; a fraction is dropped, so 2.7 becomes 2.
    fx.categoryBits = static_cast<uint16_t>(v);
    if (!readNumber(*flt, "maskBits", 0, 0xFFFF, 0xFFFF, v, fw, error)) return false;
    fx.maskBits = static_cast<uint16_t>(v);
    if (!readNumber(*flt, "groupIndex", -32768, 32767, 0, v, fw, error)) return false;
    fx.groupIndex = static_cast<int16_t>(v);
    return true;
}

// A polygon ("shape", flat x, y pairs) or a circle ("radius"), scaled, that Box2D takes.
bool readOutline(const nlohmann::json& f, const std::string& where, const Limits& lim, Fixture& fx,
                 std::string& error) {
    // An array here wins over a radius given beside it.
    if (f.contains("shape") && f["shape"].is_array()) {
        for (const auto& c : f["shape"]) {
            const bool within = c.is_number() && std::isfinite(c.get<double>()) &&
                                std::fabs(c.get<double>()) <= lim.maxCoord;
            if (!within) {
                error = where + ": `shape` holds " +
                        c.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                        ", not a coordinate within " + nlohmann::json(lim.maxCoord).dump();
                return false;
            }
            // Scaled only after the check, because the limit is in unscaled units.
            fx.shape.push_back(c.get<float>() * lim.scale);
        }
        // Six numbers make three points. Eight pass as four points; seven fail, as one would have
        // no partner.
        if (fx.shape.size() % 2 != 0 || fx.shape.size() < 6) {
            error = where + ": `shape` is a polygon of fewer than three points";
            return false;
        }
        std::vector<engine::Point> pts;
        for (size_t i = 0; i + 1 < fx.shape.size(); i += 2) pts.push_back({fx.shape[i], fx.shape[i + 1]});
        std::string why;
        // Asked about the scaled points, since those are what the bodies are built from.
        if (!engine::PhysicsWorld::validPolygon(pts, &why)) {
            error = where + ": `shape` is not a polygon Box2D takes (" + why + ")";
            return false;
        }
        return true;
    }
    if (f.contains("radius") && f["radius"].is_number()) {
        double v = 0;
        // The range lets 0 through; how small a circle may be is left to validFixture, which sees
        // the scaled radius.
        if (!readNumber(f, "radius", 0, lim.maxCoord, 0, v, where, error)) return false;
        fx.radius = static_cast<float>(v) * lim.scale;
        engine::FixtureDef d;
        d.radius = fx.radius;
        if (!engine::PhysicsWorld::validFixture(d)) {
            error = where + ": `radius` is too small for Box2D";
            return false;
        }
        return true;
    }
    error = where + " has neither shape nor radius";
    return false;
}

// Stops at the first problem, with error set and fx perhaps half filled, so the caller must drop
// fx on false. Only the outline is required: a missing density, friction or bounce is 0.
bool readFixture(const nlohmann::json& f, const std::string& where, const Limits& lim, Fixture& fx,
                 std::string& error) {
    if (!f.is_object()) {
        error = where + " is not a record";
        return false;
    }
    auto id = f.find("pe_fixture_id");
    if (id != f.end()) {
        if (!id->is_string()) {
            error = where + ": `pe_fixture_id` is not a text";
            return false;
        }
        fx.pe_fixture_id = id->get<std::string>();
    }
    double v = 0;
    if (!readNumber(f, "density", 0, lim.maxMaterial, 0, v, where, error)) return false;
    fx.density = static_cast<float>(v);
    if (!readNumber(f, "friction", 0, lim.maxMaterial, 0, v, where, error)) return false;
    fx.friction = static_cast<float>(v);
    if (!readNumber(f, "bounce", 0, lim.maxMaterial, 0, v, where, error)) return false;
    fx.bounce = static_cast<float>(v);
    return readFilter(f, where, fx, error) && readOutline(f, where, lim, fx, error);
}
}  // namespace

// Returns null with error set at the first bad body; the table built so far goes with it.
std::shared_ptr<PhysicsData> PhysicsData::parse(const std::string& text, float scale, std::string& error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto pd = std::make_shared<PhysicsData>();
    // The lower bound on scale keeps the division away from zero.
    const Limits lim{scale, engine::PhysicsWorld::kMaxExtent / std::max(scale, 1e-6f),
                     engine::PhysicsWorld::kMaxMaterial};
    for (auto& [name, list] : j.items()) {
        if (!list.is_array()) {
            error = "body " + name + " is not a list of fixtures";
            return nullptr;
        }
        if (list.size() > kMaxFixtures) {
            error = "body " + name + " has more than " + std::to_string(kMaxFixtures) + " fixtures";
            return nullptr;
        }
        std::vector<Fixture> fixtures;
        for (const auto& f : list) {
            Fixture fx;
            // The size before the push plus one numbers fixtures from 1, as getFixtureId does.
            const std::string where = "body " + name + ", fixture " + std::to_string(fixtures.size() + 1);
            if (!readFixture(f, where, lim, fx, error)) return nullptr;
            fixtures.push_back(std::move(fx));
        }
        // An empty list is accepted, and then reads just like an unknown name.
        pd->data[name] = std::move(fixtures);
    }
    return pd;
}

// Never returns null, so callers need no check. Each call reads and parses the file again; nothing
// is kept between calls.
std::shared_ptr<const PhysicsData> PhysicsData::physicsData(float scale, const std::string& path) {
    std::string text, error;
    std::shared_ptr<PhysicsData> pd;
    if (!engine::Files::readFile(engine::Files::resourcePath(path), text)) error = "cannot read " + path;
    else pd = parse(text, scale, error);
    if (!pd) {
        engine::Log::error("body data: " + error + "; objects will have no bodies");
        pd = std::make_shared<PhysicsData>();
    }
    return pd;
}

// Channels are stored from 0 to 255 and handed out from 0 to 1: 255, 51, 0 becomes 1, 0.2, 0, with
// alpha 1.
engine::Color HeroTables::colorOf(const std::string& heroFrame) const {
    auto it = colors.find(heroFrame);
    if (it == colors.end()) return engine::Color{};
    return engine::Color{it->second[0] / 255.f, it->second[1] / 255.f, it->second[2] / 255.f, 1.f};
}

// Both texts must pass: a bad colour also rejects eyes already read, and out is then left as it
// was.
bool HeroTables::parse(const std::string& eyesText, const std::string& colorsText, HeroTables& out,
                       std::string& error) {
    auto object = [&](const std::string& text, const char* file, nlohmann::json& j) {
        j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = std::string(file) + " is not a JSON object";
            return false;
        }
        return true;
    };
    auto finite = [](const nlohmann::json& v, double lo, double hi) {
        return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo && v.get<double>() <= hi;
    };
    nlohmann::json e, c;
    if (!object(eyesText, "eyes.json", e) || !object(colorsText, "colors.json", c)) return false;
    HeroTables t;
    for (auto& [name, v] : e.items()) {
        // The object test comes first because value throws on anything else. A missing x or y
        // turns into null, which finite refuses.
        if (!v.is_object() || !finite(v.value("x", nlohmann::json()), -kMaxEyeOffset, kMaxEyeOffset) ||
            !finite(v.value("y", nlohmann::json()), -kMaxEyeOffset, kMaxEyeOffset)) {
            error = "eyes.json: `" + name + "` is not {\"x\", \"y\"} with numbers from -" +
                    std::to_string(int(kMaxEyeOffset)) + " to " + std::to_string(int(kMaxEyeOffset));
            return false;
        }
        t.eyes[name] = Eyes{v["x"].get<float>(), v["y"].get<float>()};
    }
    for (auto& [name, v] : c.items()) {
        if (!v.is_array() || v.size() != 3 || !finite(v[0], 0, 255) || !finite(v[1], 0, 255) || !finite(v[2], 0, 255)) {
            error = "colors.json: `" + name + "` is not three numbers from 0 to 255";
            return false;
        }
        // Read as double and cut to a whole number: 127.9 is stored as 127.
        t.colors[name] = {static_cast<int>(v[0].get<double>()), static_cast<int>(v[1].get<double>()),
                          static_cast<int>(v[2].get<double>())};
    }
    // The only write to out, made once nothing can fail any more.
    out = std::move(t);
    return true;
}

bool HeroTables::load(HeroTables& out, std::string& error) {
    std::string eyes, colors;
    if (!engine::Files::readFile(engine::Files::resourcePath("asset/images/eyes.json"), eyes)) {
        error = "cannot read asset/images/eyes.json";
        return false;
    }
    if (!engine::Files::readFile(engine::Files::resourcePath("asset/images/colors.json"), colors)) {
        error = "cannot read asset/images/colors.json";
        return false;
    }
    return parse(eyes, colors, out, error);
}

// The tables are loaded on the first call and kept for the rest of the run, a failed load
// included.
const HeroTables& HeroTables::shared() {
    static const HeroTables tables = [] {
        HeroTables t;
        std::string error;
        // After a failure t is still empty, as load fills it only on success, so every lookup
        // falls back to its default.
        if (!load(t, error)) engine::Log::error("hero tables: " + error + "; heroes have white eyes and colour");
        return t;
    }();
    return tables;
}

}  // namespace game
