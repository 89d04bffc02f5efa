#pragma once

#include <string>
#include <vector>

#include "game/core/ViewGroup.h"

namespace game {

// One drawing layer of a screen, named by what it holds.
class Layer : public ViewGroup {
public:
    enum class Role { Background, Effects, Content, Overlay };
    // "background", "effects", "content", "overlay".
    static const char* nameOf(Role role);

    struct Opts : Options {
        Role role = Role::Content;
        // The layer's name when it is not its role's (a shelf inside a layer).
        std::string name;
        int zIndex = 0;
    };
    Role role = Role::Content;
    std::string name;
    int zIndex = 0;

    void onCreate(const Options& options) override;
};

// Layers, the first drawn lowest; each reachable by its role or its name.
class Layers : public ViewGroup {
public:
    struct Opts : Options {
        std::vector<Layer::Role> layers{Layer::Role::Content};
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
