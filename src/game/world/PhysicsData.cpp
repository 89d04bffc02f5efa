#include "game/world/PhysicsData.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

namespace {
const std::vector<PhysicsData::Fixture> kNone;

nlohmann::json readJson(const std::string& resource, std::string& error) {
    std::string text;
    if (!engine::Files::readFile(engine::Files::resourcePath(resource), text)) {
        error = "cannot read " + resource;
        return nullptr;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = resource + " is not a JSON object";
        return nullptr;
    }
    return j;
}
}  // namespace

const std::vector<PhysicsData::Fixture>& PhysicsData::get(const std::string& name) const {
    auto it = data.find(name);
    return it == data.end() ? kNone : it->second;
}

std::string PhysicsData::getFixtureId(const std::string& name, int i) const {
    const auto& f = get(name);
    return i >= 1 && i <= static_cast<int>(f.size()) ? f[static_cast<size_t>(i - 1)].pe_fixture_id : "";
}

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
        for (size_t i = 0; i + 1 < f.shape.size(); i += 2) d.polygon.push_back({f.shape[i], f.shape[i + 1]});
        out.push_back(std::move(d));
    }
    return out;
}

std::shared_ptr<PhysicsData> PhysicsData::parse(const std::string& text, float scale, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto pd = std::make_shared<PhysicsData>();
    for (auto& [name, list] : j.items()) {
        if (!list.is_array()) {
            error = "body " + name + " is not a list of fixtures";
            return nullptr;
        }
        std::vector<Fixture> fixtures;
        for (const auto& f : list) {
            Fixture fx;
            if (!f.is_object()) {
                error = "body " + name + " has a fixture that is not a record";
                return nullptr;
            }
            fx.pe_fixture_id = f.value("pe_fixture_id", "");
            fx.density = f.value("density", 0.f);
            fx.friction = f.value("friction", 0.f);
            fx.bounce = f.value("bounce", 0.f);
            if (f.contains("filter") && f["filter"].is_object()) {
                const auto& flt = f["filter"];
                fx.categoryBits = flt.value("categoryBits", uint16_t{1});
                fx.maskBits = flt.value("maskBits", uint16_t{0xFFFF});
                fx.groupIndex = flt.value("groupIndex", int16_t{0});
            }
            if (f.contains("shape") && f["shape"].is_array()) {
                for (const auto& v : f["shape"]) {
                    if (!v.is_number()) {
                        error = "body " + name + " has a coordinate that is not a number";
                        return nullptr;
                    }
                    fx.shape.push_back(v.get<float>() * scale);
                }
                if (fx.shape.size() % 2 != 0 || fx.shape.size() < 6) {
                    error = "body " + name + " has a polygon of fewer than three points";
                    return nullptr;
                }
            } else if (f.contains("radius") && f["radius"].is_number()) {
                fx.radius = f["radius"].get<float>() * scale;
            } else {
                error = "body " + name + " has a fixture with neither shape nor radius";
                return nullptr;
            }
            fixtures.push_back(std::move(fx));
        }
        pd->data[name] = std::move(fixtures);
    }
    return pd;
}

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

engine::Color HeroTables::colorOf(const std::string& heroFrame) const {
    auto it = colors.find(heroFrame);
    if (it == colors.end()) return engine::Color{};
    return engine::Color{it->second[0] / 255.f, it->second[1] / 255.f, it->second[2] / 255.f, 1.f};
}

const HeroTables& HeroTables::shared() {
    static const HeroTables tables = [] {
        HeroTables t;
        std::string error;
        nlohmann::json e = readJson("asset/images/eyes.json", error);
        if (e.is_object()) {
            for (auto& [name, v] : e.items())
                if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number())
                    t.eyes[name] = Eyes{v["x"].get<float>(), v["y"].get<float>()};
        } else {
            engine::Log::error("eye table: " + error);
        }
        nlohmann::json c = readJson("asset/images/colors.json", error);
        if (c.is_object()) {
            for (auto& [name, v] : c.items())
                if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
                    t.colors[name] = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
        } else {
            engine::Log::error("colour table: " + error);
        }
        return t;
    }();
    return tables;
}

}  // namespace game
