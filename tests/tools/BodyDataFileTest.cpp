// The collision bodies as shipped (asset/images/bodies.json): every body of the game with its
// material, filter and outline, in authoring units of a quarter content unit.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

// Checks the JSON of collision bodies against tables written here; the file is loaded once and
// shared by the suite's tests. One test compares the set of names, one holds each body's
// properties and bounding box to its row, and one compares chosen outlines number by number, since
// different outlines can share a box. The last walks the polygons of the file itself and applies
// the shape rules of the physics engine. The loaded data stays in authoring units, and a test
// scales it where it compares with content units.
const double kBodyScale = 0.25;  // start-up's scale from authoring to content units

// One expected body. Density, friction and the filter numbers hold for each of its fixtures, while
// the bounds enclose all its fixtures together.
struct BodyRow {
    const char* name;
    // The length of the list is the number of fixtures, in file order: {5, 3} is a five-sided
    // polygon followed by a triangle.
    std::vector<int> vertices;  // per fixture; 0 for a circle
    // Box2D, with group 0, lets two fixtures collide only when each one's mask contains the
    // other's category. As listed, elf_01 (1, 2) and leaf_small (2, 1) pass, but elf_01 and a rock
    // (4, 1) do not, because 2 & 4 is 0.
    int category, mask;
    double density, friction;
    double minX, maxX, minY, maxY;  // content units, after scaling; a circle's radius in maxX
};

// The body table of the game's design.
const std::vector<BodyRow> kBodies = {
    {"rock_small_01", {5}, 4, 1, 0, 10000, -27.75, 27.5, -39.6, 30.6},
    {"rock_small_02", {4}, 4, 1, 0, 10000, -27.25, 27.5, -32.9, 25.1},
    {"rock_small_03", {4}, 4, 1, 0, 10000, -25.25, 25, -28.75, 19},
    {"rock_small_04", {4}, 4, 1, 0, 10000, -27.5, 27.5, -16.6, 15.4},
    {"rock_small_05", {4}, 4, 1, 0, 10000, -27.25, 27.5, -19, 15.75},
    {"rock_small_06", {4}, 4, 1, 0, 10000, -27.5, 27.5, -11, 8},
    {"rock_small_07", {5}, 4, 1, 2, 10000, -27.75, 27.25, -29.6, 23.1},
    {"rock_3cell_01", {5, 3}, 4, 1, 0, 10000, -27.5, 27.75, -14.1, 7.6},
    {"rock_3cell_02", {6, 3}, 4, 1, 0, 10000, -27.5, 28, -17, 3.25},
    {"rock_4cell_01", {6}, 4, 1, 0, 10000, -38, 38, -13.4, 13.9},
    {"rock_4cell_02", {6}, 4, 1, 0, 10000, -37.75, 38, -14.75, 14.25},
    {"rock_4cell_03", {6, 3}, 4, 1, 0, 10000, -37.75, 38, -31.1, -10.9},
    {"rock_5cell_01", {7, 3}, 4, 1, 0, 10000, -46.6, 46.9, -23.25, 6.75},
    {"rock_5cell_02", {4}, 4, 1, 0, 10000, -46.9, 47.1, -32.75, -8.75},
    {"rock_5cell_03", {5}, 4, 1, 0, 10000, -46.9, 46.9, -36.25, -2.75},
    {"rock_big_01", {5}, 4, 1, 0, 10000, -36.75, 36.5, -38.1, 38.1},
    {"rock_big_02", {5}, 4, 1, 0, 10000, -37.1, 35.9, -37.5, 39.5},
    {"rock_big_03", {6}, 4, 1, 0, 10000, -30.4, 29.1, -39.25, 37.5},
    {"saw_round_01", {0}, 8, 1, 0, 10000, -25, 25, -25, 25},
    {"saw_long_01", {4}, 8, 1, 0, 10000, -35.75, 35.25, -5.25, 5},
    {"leaf_small", {4}, 2, 1, 2, 0, -10.9, 10.9, -7.25, 8},
    {"bat", {3}, 8, 1, 0, 0, -17, 17.25, -3.9, 3.9},
    {"spider_01", {4}, 8, 1, 2, 0, -11, 11, -6.75, 7.5},
    {"mace_01", {0}, 8, 1, 2, 0, -23.975, 23.975, -23.975, 23.975},
    {"chain", {4}, 8, 0, 2, 0, -5.5, 5.5, -8.1, 8.4},
    {"elf_01", {0}, 1, 2, 2, 0, -7.198, 7.198, -7.198, 7.198},
};

class BodyDataFile : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. A missing or malformed file raises no failure
    // here, so the tests check is_discarded() before they index into the data.
    static void SetUpTestSuite() { data_ = readJson(assetDir() / "images/bodies.json"); }
    // Returns a copy of one outline as a flat list x0, y0, x1, y1 and so on, unscaled. The fixture
    // index starts at 0 and must name a polygon: a circle has no shape entry, and the conversion
    // to a vector would throw.
    static std::vector<double> shape(const std::string& body, size_t fixture) {
        return data_[body][fixture]["shape"].get<std::vector<double>>();
    }
    static nlohmann::json data_;
};
nlohmann::json BodyDataFile::data_;

TEST_F(BodyDataFile, HoldsExactlyTheGamesBodies) {
    ASSERT_FALSE(data_.is_discarded());
    std::set<std::string> names, expected;
    for (auto it = data_.begin(); it != data_.end(); ++it) names.insert(it.key());
    for (const BodyRow& row : kBodies) expected.insert(row.name);
    // Comparing sets fails in both directions, for a body absent from the file and for one the
    // table does not list.
    EXPECT_EQ(names, expected);
}

TEST_F(BodyDataFile, EveryBodyMatchesItsRow) {
    ASSERT_FALSE(data_.is_discarded());
    for (const BodyRow& row : kBodies) {
        SCOPED_TRACE(row.name);
        // Checked before the lookup below, which would otherwise insert the absent name as null
        // into the data the other tests share.
        ASSERT_TRUE(data_.contains(row.name));
        const auto& fixtures = data_[row.name];
        ASSERT_EQ(fixtures.size(), row.vertices.size());
        // The start values lie far outside the data, so the first point replaces them, and the box
        // then grows over all fixtures. For rock_3cell_01 x runs from -110 to 111 and y from -56.5
        // to 30.5, which scales to -27.5, 27.75, -14.125 and 7.625.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (size_t i = 0; i < fixtures.size(); ++i) {
            const auto& f = fixtures[i];
            std::set<std::string> keys;
            for (auto it = f.begin(); it != f.end(); ++it) keys.insert(it.key());
            // A fixture has either an outline or a radius. Comparing whole sets rejects one that
            // has both, and any property not named here.
            std::set<std::string> expectedKeys = {"pe_fixture_id", "density",
                                                  "friction",      "bounce",
                                                  "filter",        row.vertices[i] ? "shape" : "radius"};
            EXPECT_EQ(keys, expectedKeys);
            EXPECT_EQ(f["pe_fixture_id"], "");
            EXPECT_EQ(f["density"].get<double>(), row.density);
            EXPECT_EQ(f["friction"].get<double>(), row.friction);
            EXPECT_EQ(f["bounce"].get<double>(), 0);
            EXPECT_EQ(f["filter"]["categoryBits"], row.category);
            EXPECT_EQ(f["filter"]["maskBits"], row.mask);
            EXPECT_EQ(f["filter"]["groupIndex"], 0);
            // A circle is centred on the body's origin, so its box reaches one radius each way:
            // 100 * 0.25 gives -25 to 25 for saw_round_01.
            if (row.vertices[i] == 0) {
                double r = f["radius"].get<double>() * kBodyScale;
                minX = std::min(minX, -r);
                maxX = std::max(maxX, r);
                minY = std::min(minY, -r);
                maxY = std::max(maxY, r);
                continue;
            }
            std::vector<double> s = f["shape"].get<std::vector<double>>();
            ASSERT_EQ(s.size(), size_t(2 * row.vertices[i]));
            for (size_t k = 0; k + 1 < s.size(); k += 2) {
                minX = std::min(minX, s[k] * kBodyScale);
                maxX = std::max(maxX, s[k] * kBodyScale);
                minY = std::min(minY, s[k + 1] * kBodyScale);
                maxY = std::max(maxY, s[k + 1] * kBodyScale);
            }
        }
        // The table rounds some bounds to one decimal, such as -14.125 to -14.1, and the tolerance
        // has to admit that difference.
        EXPECT_NEAR(minX, row.minX, 0.05);
        EXPECT_NEAR(maxX, row.maxX, 0.05);
        EXPECT_NEAR(minY, row.minY, 0.05);
        EXPECT_NEAR(maxY, row.maxY, 0.05);
    }
}

TEST_F(BodyDataFile, TellingRowsAreExact) {
    ASSERT_FALSE(data_.is_discarded());
    const struct {
        const char* body;
        size_t fixture;
        std::vector<double> shape;
    } rows[] = {
        {"rock_3cell_01", 0, {-110, -56.5, 111, -56.5, 30, 30.5, -61, 27.5, -110, 2.5}},
        {"rock_3cell_01", 1, {30, 30.5, 111, -56.5, 110, 4.5}},
        {"rock_5cell_02", 0, {-187.5, -36, -187.5, -131, 188.5, -131, 188.5, -35}},
        {"bat", 0, {1, 15.5, -68, -15.5, 69, -15.5}},
        {"leaf_small", 0, {26.5, -29, 43.5, -12, 4.5, 32, -43.5, 16}},
        {"chain", 0, {-22, 33.5, -22, -32.5, 21, -32.5, 22, 33.5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.body) + " fixture " + std::to_string(row.fixture + 1));
        // Vectors compare element by element, so another starting vertex or a reversed order fails
        // even where the outline covers the same area.
        EXPECT_EQ(shape(row.body, row.fixture), row.shape);
    }
    EXPECT_EQ(data_["saw_round_01"][0]["radius"].get<double>(), 100);
    EXPECT_EQ(data_["mace_01"][0]["radius"].get<double>(), 95.901);
    EXPECT_EQ(data_["elf_01"][0]["radius"].get<double>(), 28.792);
}

TEST_F(BodyDataFile, StartUpScalingGivesTheContentSizes) {
    ASSERT_FALSE(data_.is_discarded());
    EXPECT_DOUBLE_EQ(data_["saw_round_01"][0]["radius"].get<double>() * kBodyScale, 25);
    std::vector<double> rock = shape("rock_3cell_01", 0);
    // 0.25 is a power of two, so scaling these values loses no digits: -110 becomes -27.5 and
    // -56.5 becomes -14.125.
    EXPECT_DOUBLE_EQ(rock[0] * kBodyScale, -27.5);
    EXPECT_DOUBLE_EQ(rock[1] * kBodyScale, -14.125);
}

// Debian's Box2D asserts on polygons it cannot take; its polygon set-up also replaces a
// concave outline by its hull. So every outline must be convex, clockwise on a y-down
// screen (counter-clockwise in the raw numbers), 3 to 7 vertices, with no collinear or
// nearly coincident points.
TEST_F(BodyDataFile, PolygonsAreValidForThePhysicsEngine) {
    ASSERT_FALSE(data_.is_discarded());
    for (auto it = data_.begin(); it != data_.end(); ++it) {
        for (size_t fi = 0; fi < it.value().size(); ++fi) {
            const auto& f = it.value()[fi];
            if (!f.contains("shape")) continue;
            SCOPED_TRACE(it.key() + " fixture " + std::to_string(fi + 1));
            std::vector<double> s = f["shape"].get<std::vector<double>>();
            ASSERT_EQ(s.size() % 2, 0u);
            size_t n = s.size() / 2;
            EXPECT_GE(n, 3u);
            EXPECT_LE(n, 7u);
            double area = 0;
            for (size_t i = 0; i < n; ++i) {
                // The indices wrap, so each vertex serves once as the middle point j, including
                // those where the outline closes.
                size_t j = (i + 1) % n, k = (i + 2) % n;
                double ax = (s[2 * j] - s[2 * i]) * kBodyScale,
                       ay = (s[2 * j + 1] - s[2 * i + 1]) * kBodyScale;
                double bx = (s[2 * k] - s[2 * j]) * kBodyScale,
                       by = (s[2 * k + 1] - s[2 * j + 1]) * kBodyScale;
                // Positive when the outline turns the required way. At the second vertex of bat
                // the edges (-69, -31) and (137, 0) give 4247 in authoring units, about 265 after
                // scaling.
                double cross = ax * by - ay * bx;
                EXPECT_GT(std::hypot(ax, ay), 0.5) << "edge " << i + 1 << " too short";
                // The cross product divided by both lengths is the sine of the turn, so the limit
                // asks for a turn of more than about 0.57 degrees, however long the edges are.
                EXPECT_GT(cross, 0.01 * std::hypot(ax, ay) * std::hypot(bx, by))
                    << "vertex " << j + 1 << " is concave, collinear or turns the wrong way";
                // Shoelace sum, which is twice the signed area. It stays in authoring units
                // because only its sign is tested; for bat it totals 4247.
                area += s[2 * i] * s[2 * j + 1] - s[2 * j] * s[2 * i + 1];
            }
            EXPECT_GT(area, 0) << "not clockwise on screen";
        }
    }
}

}  // namespace
