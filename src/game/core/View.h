#pragma once

#include "game/core/BaseView.h"

namespace game {

// A view that owns a single image or sprite (or a display object its onCreate makes).
class View : public BaseView {
public:
    std::string frameName;

    void init(const Options& options) override;
};

}  // namespace game
