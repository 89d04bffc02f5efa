#include "engine/Ribbon.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ribbon::Ribbon(int capacity) : knots_(static_cast<size_t>(std::max(0, capacity))) {
    // Three vertices across each knot (edge, centre, edge), four triangles between two knots.
    vertices_.reserve(knots_.size() * 3);
    indices_.reserve(knots_.size() * 12);
}

bool Ribbon::push(const Knot& k) {
    if (count_ >= capacity()) return false;
    knots_[static_cast<size_t>(count_++)] = k;
    return true;
}

void Ribbon::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    if (count_ < 2) return;
    const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    vertices_.clear();
    indices_.clear();
    // Across the band: the normal of the line through the knot's neighbours. Where two knots
    // lie on each other the last good normal holds, so a band that bunches up does not twist.
    float nx = 0.f, ny = -1.f;
    for (int i = 0; i < count_; ++i) {
        const Knot& a = knots_[static_cast<size_t>(std::max(0, i - 1))];
        const Knot& b = knots_[static_cast<size_t>(std::min(count_ - 1, i + 1))];
        const float tx = b.x - a.x, ty = b.y - a.y;
        const float len = std::sqrt(tx * tx + ty * ty);
        if (len > 1e-4f) {
            nx = -ty / len;
            ny = tx / len;
        }
        const Knot& k = knots_[static_cast<size_t>(i)];
        const Point left = world.apply({k.x + nx * k.halfWidth, k.y + ny * k.halfWidth});
        const Point mid = world.apply({k.x, k.y});
        const Point right = world.apply({k.x - nx * k.halfWidth, k.y - ny * k.halfWidth});
        const Color edge{c.r, c.g, c.b, 0.f};
        const Color centre{c.r, c.g, c.b, c.a * std::clamp(k.alpha, 0.f, 1.f)};
        vertices_.push_back({left.x, left.y, edge, 0.f, 0.f});
        vertices_.push_back({mid.x, mid.y, centre, 0.f, 0.f});
        vertices_.push_back({right.x, right.y, edge, 0.f, 0.f});
        if (i == 0) continue;
        const int p = (i - 1) * 3, q = i * 3;
        const int quads[2][4] = {{p, p + 1, q + 1, q}, {p + 1, p + 2, q + 2, q + 1}};
        for (const auto& s : quads) {
            indices_.push_back(s[0]);
            indices_.push_back(s[1]);
            indices_.push_back(s[2]);
            indices_.push_back(s[0]);
            indices_.push_back(s[2]);
            indices_.push_back(s[3]);
        }
    }
    canvas.drawTriangles(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()), blendMode);
}

}  // namespace engine
