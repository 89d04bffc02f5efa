#pragma once

#include <cmath>

namespace engine {

struct Point {
    float x = 0.f, y = 0.f;
};

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this * o: first o, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // Inverse; a degenerate transform (scale 0) inverts to one that maps everything far away,
    // so a zero-scaled object is never hit.
    Affine inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0.f, 0.f, 0.f, 0.f, 1e30f, 1e30f};
        float id = 1.f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0.f, 0.f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    static Affine translate(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    static Affine rotateDegrees(float deg) {
        float r = deg * 3.14159265358979f / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }
};

struct Bounds {
    float xMin = 0.f, yMin = 0.f, xMax = 0.f, yMax = 0.f;
    bool empty = true;

    void add(Point p) {
        if (empty) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            empty = false;
            return;
        }
        xMin = std::fmin(xMin, p.x);
        xMax = std::fmax(xMax, p.x);
        yMin = std::fmin(yMin, p.y);
        yMax = std::fmax(yMax, p.y);
    }
    float width() const { return empty ? 0.f : xMax - xMin; }
    float height() const { return empty ? 0.f : yMax - yMin; }
};

}  // namespace engine
