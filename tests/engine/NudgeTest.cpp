// A picture that moves without moving its object: the nudge of any display object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TestCanvas.h"
#include "engine/Group.h"
#include "engine/Shapes.h"

namespace {

using testing_support::VertexCanvas;

// Gives the leftmost x of the vertices, or 1e9 when the list is empty.
float minX(const std::vector<engine::Vertex>& v) {
    float m = 1e9f;
    for (const auto& p : v) m = std::min(m, p.x);
    return m;
}

}  // namespace

TEST(Nudge, MovesTheDrawingButNotThePlaceHitsOrCoordinates) {
    engine::Group root;
    auto* box = root.add(std::make_unique<engine::Rect>(10.f, 10.f));
    box->setPosition(50.f, 50.f);
    VertexCanvas plain;
    root.draw(plain, engine::Affine{}, 1.f, engine::Color{});
    ASSERT_EQ(plain.draws.size(), 1u);

    box->nudge.dx = 7.f;
    box->nudge.stretchY = 0.5f;
    VertexCanvas nudged;
    root.draw(nudged, engine::Affine{}, 1.f, engine::Color{});
    ASSERT_EQ(nudged.draws.size(), 1u);
    // Comparing with the drawing made before the nudge leaves dx as the only difference, as
    // stretchY does not touch x.
    EXPECT_NEAR(minX(nudged.draws[0]), minX(plain.draws[0]) + 7.f, 1e-4f);
    float top = 1e9f;
    for (const auto& p : nudged.draws[0]) top = std::min(top, p.y);
    // The box is 10 high about its origin at y 50, so half its height, 5, shrinks to 2.5 and the
    // top edge is drawn at 47.5 instead of 45.
    EXPECT_NEAR(top, 50.f - 2.5f, 1e-4f) << "stretched about its origin";

    // Everything that reads the object's place is unmoved.
    EXPECT_FLOAT_EQ(box->x, 50.f);
    const engine::Point local = box->contentToLocal(50.f, 50.f);
    EXPECT_NEAR(local.x, 0.f, 1e-5f);
    EXPECT_NEAR(local.y, 0.f, 1e-5f);
    // Hits still use the plain square from 45 to 55, though the picture now starts at x 52.
    EXPECT_TRUE(box->hits({46.f, 46.f}));
    EXPECT_FALSE(box->hits({58.f, 50.f})) << "the shifted picture takes no touches";
}

TEST(Nudge, StretchesAlongTheParentsAxesWhateverTheObjectsTurn) {
    // A ball rolled a quarter turn still flattens top to bottom on screen.
    engine::Group root;
    // A square keeps its extents through a quarter turn, so only the stretch can change them.
    auto* ball = root.add(std::make_unique<engine::Rect>(20.f, 20.f));
    ball->rotation = 90.f;
    ball->nudge.stretchX = 1.2f;
    ball->nudge.stretchY = 0.7f;
    VertexCanvas c;
    root.draw(c, engine::Affine{}, 1.f, engine::Color{});
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& p : c.draws.at(0)) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // 20 * 1.2 = 24 wide and 20 * 0.7 = 14 high; a stretch applied before the turn would swap the
    // two.
    EXPECT_NEAR(x1 - x0, 24.f, 1e-3f);
    EXPECT_NEAR(y1 - y0, 14.f, 1e-3f);
}
