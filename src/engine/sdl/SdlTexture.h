#pragma once

#include <SDL.h>

#include "engine/Canvas.h"

namespace engine::sdl {

// A texture on an SDL renderer, owned: destroyed with this object, which must happen before
// the renderer goes.
class SdlTexture : public Texture {
public:
    explicit SdlTexture(SDL_Texture* t) : texture(t) {
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &pixelWidth, &pixelHeight);
    }
    ~SdlTexture() override {
        if (texture) SDL_DestroyTexture(texture);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    SDL_Texture* texture;
};

}  // namespace engine::sdl
