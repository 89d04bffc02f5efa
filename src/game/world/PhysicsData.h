#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"

namespace game {

// The collision outlines and materials of every body, by the atlas frame name of the object
// that carries it ("asset/images/bodies.json"). Stored in authoring units, four times content
// size; physicsData(scale) scales every coordinate and radius once.
class PhysicsData {
public:
    struct Fixture {
        std::string pe_fixture_id;
        float density = 0, friction = 0, bounce = 0;
        uint16_t categoryBits = 1, maskBits = 0xFFFF;
        int16_t groupIndex = 0;
        std::vector<float> shape;  // x1, y1, x2, y2, ...; empty for a circle
        float radius = 0;
    };

    std::map<std::string, std::vector<Fixture>> data;
    // More fixtures than any body needs: a damaged file cannot make a body of millions.
    static constexpr size_t kMaxFixtures = 64;

    // The fixtures of a body; none for a name the data does not have.
    const std::vector<Fixture>& get(const std::string& name) const;
    // The label of fixture i (from 1); empty when there is none.
    std::string getFixtureId(const std::string& name, int i) const;
    // The fixtures in the physics world's form.
    std::vector<engine::FixtureDef> fixtureDefs(const std::string& name) const;

    // Reads and scales the body data; a missing or damaged file gives an empty record (logged).
    static std::shared_ptr<const PhysicsData> physicsData(float scale = 1.f,
                                                          const std::string& path = "asset/images/bodies.json");
    // Parses body data text; null with a reason in error.
    static std::shared_ptr<PhysicsData> parse(const std::string& json, float scale, std::string& error);
};

// Where each hero's eyes sit on its body, and each hero's colour (0 to 255), by frame name.
class HeroTables {
public:
    struct Eyes {
        float x = 0, y = 0;
    };
    std::map<std::string, Eyes> eyes;
    std::map<std::string, std::array<int, 3>> colors;

    // The colour of a hero as 0..1 components; white for an unknown hero.
    engine::Color colorOf(const std::string& heroFrame) const;
    // Eye offsets further than this from the body's centre are damage, not design.
    static constexpr double kMaxEyeOffset = 1000;

    // Loaded once from "asset/images/eyes.json" and "asset/images/colors.json"; a damaged table
    // is logged and gives none.
    static const HeroTables& shared();
    // Reads both tables; false with the file and the member in error, and out untouched.
    static bool parse(const std::string& eyesText, const std::string& colorsText, HeroTables& out,
                      std::string& error);
    static bool load(HeroTables& out, std::string& error);
};

}  // namespace game
