#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "autoplay/PlanWorld.h"

using autoplay::Outline;
using autoplay::PlanWorld;

namespace {
// Box2D's own answer, shape by shape.
bool box2dOverlaps(const b2CircleShape& probe, const b2Transform& at, const Outline& o, const b2Transform& xf) {
    for (const b2PolygonShape& p : o.polygons)
        if (b2TestOverlap(&probe, 0, &p, 0, at, xf)) return true;
    for (const b2CircleShape& c : o.circles)
        if (b2TestOverlap(&probe, 0, &c, 0, at, xf)) return true;
    return false;
}

Outline polygonOutline(std::vector<b2Vec2> points) {
    Outline o;
    b2PolygonShape p;
    p.Set(points.data(), static_cast<int>(points.size()));
    o.polygons.push_back(p);
    return o;
}
}  // namespace

// The model's quick overlap test answers as Box2D does, also for a probe a hair inside or
// outside the reach of a saw's polygon, a bat's box or a leaf's circle.
TEST(PlanWorld, OverlapsAnswersAsBox2DDoesAtEveryDistanceFromTheEdge) {
    std::vector<Outline> outlines;
    {
        Outline box;
        b2PolygonShape p;
        p.SetAsBox(0.4f, 0.2f, b2Vec2(0.1f, -0.05f), 0.3f);
        box.polygons.push_back(p);
        outlines.push_back(box);
    }
    outlines.push_back(polygonOutline({{-0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.8f}}));
    outlines.push_back(
        polygonOutline({{0.6f, 0.f}, {0.3f, 0.52f}, {-0.3f, 0.52f}, {-0.6f, 0.f}, {-0.3f, -0.52f}, {0.3f, -0.52f}}));
    {
        Outline ball;
        b2CircleShape c;
        c.m_radius = 0.35f;
        c.m_p.Set(0.2f, -0.1f);
        ball.circles.push_back(c);
        b2PolygonShape stick;
        stick.SetAsBox(0.05f, 0.6f);
        ball.polygons.push_back(stick);
        outlines.push_back(ball);
    }
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const float offsets[] = {-0.05f, -2e-3f, -1e-3f, -5e-4f, -1e-5f, 0.f, 1e-5f, 5e-4f, 1e-3f, 2e-3f, 0.05f};
    int checked = 0, overlapping = 0, mismatches = 0;
    for (const Outline& o : outlines) {
        for (int n = 0; n < 3000; ++n) {
            // The outline somewhere along a run, turned; the probe as big as a hero with a margin.
            const b2Transform xf(b2Vec2(20.f + 300.f * unit(rng), 5.f + 10.f * unit(rng)), b2Rot(6.3f * unit(rng)));
            b2CircleShape probe;
            probe.m_radius = 0.5f + 0.2f * unit(rng);
            // A point of the outline's edge, found by walking a ray out from inside it until
            // Box2D says the probe no longer touches, then set off by one of the offsets.
            const float a = 6.3f * unit(rng);
            const b2Vec2 dir(std::cos(a), std::sin(a));
            float lo = 0.f, hi = 3.f;
            for (int k = 0; k < 40; ++k) {
                const float mid = 0.5f * (lo + hi);
                const b2Transform at(b2Mul(xf, mid * dir), b2Rot(0.f));
                (box2dOverlaps(probe, at, o, xf) ? lo : hi) = mid;
            }
            for (float off : offsets) {
                b2Transform at(b2Mul(xf, (lo + off) * dir), b2Rot(0.f));
                const bool expected = box2dOverlaps(probe, at, o, xf);
                ++checked;
                overlapping += expected;
                mismatches += PlanWorld::overlaps(probe, at, o, xf) != expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
    // Both answers were asked for, many times.
    EXPECT_GT(overlapping, checked / 4);
    EXPECT_LT(overlapping, checked * 3 / 4);
}

// The columns hand back every thing whose stretch meets a query, in order, and stop when told.
TEST(PlanWorld, ColumnsFindEveryThingOverAStretchInOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int n : {0, 1, 9, 64, 65}) {
        std::vector<float> lo(static_cast<size_t>(n)), hi(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            lo[static_cast<size_t>(i)] = 40.f * unit(rng) - 5.f;
            hi[static_cast<size_t>(i)] = lo[static_cast<size_t>(i)] + (i % 7 == 0 ? 0.f : 6.f * unit(rng));
        }
        PlanWorld::Columns columns;
        columns.build(
            n, [&](int i) { return lo[static_cast<size_t>(i)]; }, [&](int i) { return hi[static_cast<size_t>(i)]; }, 1.f);
        for (int q = 0; q < 2000; ++q) {
            const float a = 50.f * unit(rng) - 10.f, b = a + (q % 5 == 0 ? 0.f : 3.f * unit(rng));
            std::vector<int> found;
            columns.any(a, b, [&](int i) {
                found.push_back(i);
                return false;
            });
            for (size_t k = 1; k < found.size(); ++k) ASSERT_LT(found[k - 1], found[k]);
            for (int i = 0; i < n; ++i) {
                const bool meets = lo[static_cast<size_t>(i)] <= b && hi[static_cast<size_t>(i)] >= a;
                if (meets) {
                    ASSERT_TRUE(std::count(found.begin(), found.end(), i)) << "n " << n << " thing " << i;
                }
            }
            // Stopped at the first one found.
            if (!found.empty()) {
                int calls = 0;
                EXPECT_TRUE(columns.any(a, b, [&](int) { return ++calls > 0; }));
                EXPECT_EQ(calls, 1);
            }
        }
    }
}
