#pragma once

#include <vector>

#include "engine/Canvas.h"
#include "engine/DisplayObject.h"

namespace engine {

// A soft band along a run of points, a trail behind something that moves: each knot has its
// half-width and opacity, and the band fades to nothing across both edges. Its capacity is
// fixed when it is made, and drawing it allocates nothing.
class Ribbon : public DisplayObject {
public:
    struct Knot {
        float x = 0.f, y = 0.f;
        float halfWidth = 0.f;
        float alpha = 0.f;
    };

    explicit Ribbon(int capacity);

    int capacity() const { return static_cast<int>(knots_.size()); }
    int size() const { return count_; }
    const Knot& knot(int i) const { return knots_[static_cast<size_t>(i)]; }
    void clear() { count_ = 0; }
    // Adds a knot at the end; answers false (and keeps nothing) when the ribbon is full.
    bool push(const Knot& k);

    // The band's colour at its centre line; the knots' alpha multiplies its alpha.
    Color color{};

    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

private:
    std::vector<Knot> knots_;
    int count_ = 0;
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<int> indices_;
};

}  // namespace engine
