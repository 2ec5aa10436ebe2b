#pragma once

#include "render/RenderTypes.h"

#include <SDL.h>

namespace yb {

inline SDL_BlendMode toSdlBlendMode(BlendMode blend)
{
    switch (blend) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

} // namespace yb
