// The ribbon that draws a trail: a band of knots that fades across its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../AllocationCounter.h"
#include "TestCanvas.h"
#include "engine/Group.h"
#include "engine/Ribbon.h"
#include "engine/Shapes.h"

namespace {

using testing_support::VertexCanvas;

}  // namespace

TEST(Ribbon, IsABandThatFadesAcrossItsEdgesAndHoldsWhatItsCapacityAllows) {
    engine::Group root;
    auto* band = root.add(std::make_unique<engine::Ribbon>(4));
    band->color = engine::Color{0.2f, 0.9f, 1.f, 1.f};
    VertexCanvas empty;
    band->push({0.f, 0.f, 5.f, 1.f});
    root.draw(empty, engine::Affine{}, 1.f, engine::Color{});
    EXPECT_TRUE(empty.draws.empty()) << "one knot is no band";

    band->push({10.f, 0.f, 5.f, 0.5f});
    band->push({20.f, 0.f, 2.f, 0.25f});
    EXPECT_TRUE(band->push({30.f, 0.f, 0.f, 0.f}));
    EXPECT_FALSE(band->push({40.f, 0.f, 0.f, 0.f})) << "full";
    EXPECT_EQ(band->size(), 4);

    VertexCanvas c;
    root.draw(c, engine::Affine{}, 1.f, engine::Color{});
    ASSERT_EQ(c.draws.size(), 1u);
    const auto& v = c.draws[0];
    ASSERT_EQ(v.size(), 12u);                  // three across each knot
    EXPECT_EQ(c.indexCounts[0], 3 * 12);       // four triangles between two knots
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k * 3].color.a, 0.f) << "edge";
        EXPECT_FLOAT_EQ(v[k * 3 + 2].color.a, 0.f) << "edge";
        EXPECT_FLOAT_EQ(v[k * 3 + 1].color.a, band->knot(static_cast<int>(k)).alpha) << "centre";
    }
    // Across a band running along x the edges lie above and below the knot, by its half-width.
    EXPECT_NEAR(std::abs(v[3].y - v[5].y), 10.f, 1e-4f);
    EXPECT_NEAR(std::abs(v[6].y - v[8].y), 4.f, 1e-4f);

    // Laid out again and drawn every frame, it allocates nothing.
    struct Counting : testing_support::TestCanvas {
        int triangles = 0;
        void drawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int n,
                           engine::BlendMode) override {
            triangles += n / 3;
        }
    } counting;
    alloc_counter::arm(true);
    for (int frame = 0; frame < 30; ++frame) {
        band->clear();
        for (int k = 0; k < 4; ++k) band->push({float(k) * 10.f, float(frame), 4.f, 1.f});
        root.draw(counting, engine::Affine{}, 1.f, engine::Color{});
    }
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    EXPECT_EQ(counting.triangles, 30 * 12);
}

// Two equal knots have no direction between them, so the normal there cannot come from their
// difference.
TEST(Ribbon, KnotsOnTopOfEachOtherKeepTheBandFromTwisting) {
    engine::Group root;
    auto* band = root.add(std::make_unique<engine::Ribbon>(3));
    band->push({0.f, 0.f, 3.f, 1.f});
    band->push({0.f, 10.f, 3.f, 1.f});
    band->push({0.f, 10.f, 3.f, 1.f});  // the hero stood still for a frame
    VertexCanvas c;
    root.draw(c, engine::Affine{}, 1.f, engine::Color{});
    const auto& v = c.draws.at(0);
    for (const auto& p : v) {
        // Dividing by the zero length between the equal knots would show up here as an infinity or
        // a NaN.
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_TRUE(std::isfinite(p.y));
    }
    // This band runs along y, so its edges differ in x: twice the half-width of 3 is 6, even at
    // the repeated knot.
    EXPECT_NEAR(std::abs(v[6].x - v[8].x), 6.f, 1e-4f) << "the last normal holds";
}
