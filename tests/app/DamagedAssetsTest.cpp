// Damaged data files: each loader turns them away with one line naming the file's member, and
// a damaged shipped file stops the game at start with that line and status 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRunSupport.h"
#include "engine/Files.h"
#include "engine/ImageSheet.h"
#include "game/core/Constants.h"
#include "game/level/Blocks.h"
#include "game/world/PhysicsData.h"

namespace {

// Ends in a slash because file names are appended to it as they are.
const std::string kFixtures = std::string(UMBRAWOOD_SOURCE_DIR) + "/tests/fixtures/damaged/";

// An unreadable fixture fails the test but does not stop it: a gtest ASSERT needs a function
// returning void, so the loader still gets whatever text there is.
std::string fixture(const std::string& name) {
    std::string text;
    EXPECT_TRUE(engine::Files::readFile(kFixtures + name, text)) << name;
    return text;
}

// There are two kinds of refusal. PhysicsData, HeroTables and ImageSheet reject the file as a
// whole, with null or false and one error; Blocks and Constants still answer a result and list
// what they left out as problems.
TEST(DamagedAssets, EachLoaderRejectsItsDamagedFileNamingTheMember) {
    struct Case {
        const char* file;
        const char* says;
    } bodies[] = {
        {"bodies-friction-text.json", "`friction` is \"\""},
        {"bodies-tiny-triangle.json", "not a polygon Box2D takes"},
        {"bodies-far-point.json", "`shape` holds 1e+18"},
        {"bodies-sliver.json", "too thin"},
        {"bodies-group-out-of-range.json", "`groupIndex` is 1e+300"},
    };
    for (const Case& c : bodies) {
        std::string error;
        EXPECT_EQ(game::PhysicsData::parse(fixture(c.file), 0.25f, error), nullptr) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
        // The message must also lead to the spot, so the body and the fixture are checked apart
        // from the member.
        EXPECT_NE(error.find("body rock, fixture 1"), std::string::npos) << c.file << ": " << error;
    }

    // One file stands here twice because it holds two bad values: both must be listed, so the
    // parser may not stop at the first.
    const Case blocks[] = {
        {"blocks-huge-road.json", "`s` is 1000000000, not a road length"},
        {"blocks-huge-numbers.json", "`x` holds 8e+38"},
        {"blocks-huge-numbers.json", "`a` holds 8e+38"},
    };
    for (const Case& c : blocks) {
        game::Blocks table;
        std::vector<std::string> problems;
        EXPECT_TRUE(table.parse(fixture(c.file), &problems));
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << c.file << ": " << all;
        // What is kept is what can be played: no road, and no object at 8e38.
        for (const game::BlockRecord& r : table.blocks()) {
            EXPECT_FALSE(r.s.has_value());
            // 8e+38 is past the largest float, about 3.4e38, and would turn into infinity, which
            // fails this bound as well.
            for (float x : r.x) EXPECT_LE(x, game::Blocks::kMaxCoordinate);
        }
    }

    const Case heroes[] = {
        {"colors-huge.json", "colors.json: `hero_01` is not three numbers from 0 to 255"},
        {"eyes-text.json", "eyes.json: `hero_01`"},
    };
    for (const Case& c : heroes) {
        // Searching backwards from position 0 tests only the start of the name. It decides which
        // of the two arguments gets the fixture, eyes first and colours second; the other gets an
        // empty object, so the complaint can only come from the damaged one.
        const bool colours = std::string(c.file).rfind("colors", 0) == 0;
        game::HeroTables t;
        std::string error;
        EXPECT_FALSE(game::HeroTables::parse(colours ? "{}" : fixture(c.file), colours ? fixture(c.file) : "{}", t,
                                             error));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    }

    std::string error;
    EXPECT_EQ(engine::ImageSheet::parse(fixture("atlas-huge-frame.json"), "asset.images.sprite", error), nullptr);
    EXPECT_NE(error.find("frame \"rock\": width is 1e+300"), std::string::npos) << error;

    const Case configs[] = {
        {"config-port-huge.json", "/reachability/port is not a whole number from 1 to 65535"},
        {"config-links-list.json", "/links/googlePlay is missing"},
    };
    for (const Case& c : configs) {
        std::vector<std::string> problems;
        game::Constants k = game::Constants::load(kFixtures + c.file, &problems, false);
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << c.file << ": " << all;
        // The built-in value stands in.
        EXPECT_EQ(k.REACHABILITY_PORT, game::Constants::defaults().REACHABILITY_PORT);
    }
}

TEST(DamagedAssets, ADamagedShippedFileStopsTheGameAtStartNamingIt) {
    // A copy of the binary beside a copy of the asset folder (links to the real files) in which
    // one file is replaced by its damaged fixture.
    struct Case {
        // `asset` is a path below the asset folder, `fixture` a name in the folder of damaged
        // files.
        const char* asset;
        const char* fixture;
        const char* says;
    } cases[] = {
        {"images/bodies.json", "bodies-friction-text.json", "asset/images/bodies.json: body rock, fixture 1: `friction`"},
        {"levels/blocks.json", "blocks-huge-road.json", "asset/levels/blocks.json: record 1 (road): `s`"},
        {"images/colors.json", "colors-huge.json", "asset/images/colors.json: `hero_01`"},
    };
    game_run::ScratchDir scratch("damaged-asset");
    const std::string& dir = scratch.path;
    // A hard link saves copying the binary but cannot cross file systems, hence the fall back to
    // cp.
    game_run::GameRun copy = game_run::runCommand("ln " + std::string(UMBRAWOOD_BINARY) + " " + dir +
                                                  "/umbrawood || cp " + UMBRAWOOD_BINARY + " " + dir + "/umbrawood");
    ASSERT_EQ(copy.status, 0) << copy.output;
    for (const Case& c : cases) {
        // The tree is built anew for each case, so only one file is damaged at a time. The link
        // must be removed before the fixture is copied in: cp onto a symbolic link writes through
        // it and would overwrite the real asset in the source tree.
        game_run::GameRun tree = game_run::runCommand("rm -rf " + dir + "/asset && cp -rs " + UMBRAWOOD_SOURCE_DIR +
                                                      "/asset " + dir + "/asset && rm " + dir + "/asset/" + c.asset +
                                                      " && cp " + kFixtures + c.fixture + " " + dir + "/asset/" + c.asset);
        ASSERT_EQ(tree.status, 0) << tree.output;
        // A game that started in spite of the damage would end by itself after 5 seconds, and one
        // that hung would be killed after 60; neither gives the status 1 wanted below.
        game_run::GameRun r = game_run::runCommand("timeout 60 " + dir + "/umbrawood --headless --seconds 5 --documents " +
                                                   dir + "/docs");
        EXPECT_EQ(r.status, 1) << c.asset << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
