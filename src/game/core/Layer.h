#pragma once

#include <string>
#include <vector>

#include "game/core/ViewGroup.h"

namespace game {

// One named drawing layer of a screen.
class Layer : public ViewGroup {
public:
    struct Opts : Options {
        std::string name;
        int zIndex = 0;
    };
    std::string name;
    int zIndex = 0;

    void onCreate(const Options& options) override;
};

// Named layers, the first drawn lowest; each reachable by name.
class Layers : public ViewGroup {
public:
    struct Opts : Options {
        std::vector<std::string> layers{"content"};
    };

    void onCreate(const Options& options) override;
    // The layer of that name, or null.
    Layer* layer(const std::string& name) const;
    Layer* background = nullptr;
    Layer* effects = nullptr;
    Layer* content = nullptr;
    Layer* overlay = nullptr;

private:
    std::vector<Layer*> list_;
};

}  // namespace game
