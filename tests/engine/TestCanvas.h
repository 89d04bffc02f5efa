#pragma once

#include <string>
#include <vector>

#include "engine/Canvas.h"

namespace testing_support {

// A canvas that draws nowhere and has no textures: tests override drawTriangles to see what is
// drawn.
struct TestCanvas : engine::Canvas {
    const engine::Texture* imageTexture(const std::string&) override { return nullptr; }
    const engine::Texture* textTexture(const void*, int, const std::string&, const engine::TextStyle&) override {
        return nullptr;
    }
};

// Keeps the vertices and the index count of every draw.
struct VertexCanvas : TestCanvas {
    std::vector<std::vector<engine::Vertex>> draws;
    std::vector<int> indexCounts;
    void drawTriangles(const engine::Texture*, const engine::Vertex* v, int n, const int*, int indices,
                       engine::BlendMode) override {
        draws.emplace_back(v, v + n);
        indexCounts.push_back(indices);
    }
};

}  // namespace testing_support
