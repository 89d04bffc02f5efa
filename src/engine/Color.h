#pragma once

namespace engine {

// A colour with straight (not premultiplied) components, each 0 to 1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static Color rgb255(int r, int g, int b, float a = 1.f) {
        return Color{r / 255.f, g / 255.f, b / 255.f, a};
    }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// How a display object's pixels combine with what is below them.
enum class BlendMode { Normal, Add, Screen, Multiply };

// A fill: a plain colour or a radial gradient from an inner to an outer colour.
// The gradient's centre and radius are fractions of the object's size (0.5, 0.5, 0.5 is a
// circle touching the edges of the object's box).
struct Paint {
    enum class Kind { Solid, RadialGradient };
    Kind kind = Kind::Solid;
    Color color{};
    Color outer{1.f, 1.f, 1.f, 0.f};
    float centerX = 0.5f, centerY = 0.5f, radius = 0.5f;

    static Paint solid(Color c) {
        Paint p;
        p.color = c;
        return p;
    }
    static Paint radial(Color inner, Color outerColor, float cx = 0.5f, float cy = 0.5f, float r = 0.5f) {
        Paint p;
        p.kind = Kind::RadialGradient;
        p.color = inner;
        p.outer = outerColor;
        p.centerX = cx;
        p.centerY = cy;
        p.radius = r;
        return p;
    }
};

}  // namespace engine
