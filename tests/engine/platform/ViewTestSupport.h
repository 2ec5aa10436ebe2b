#pragma once

#include "base/Color.h"
#include "render/ColorLayer.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "scene/Scene.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace yb::test {

/// The colours of the test scene, and where they are in design units.
inline constexpr Color4B backdrop { 10, 20, 30, 255 };
inline constexpr Color4B patch { 0, 0, 255, 255 };
inline constexpr Rect patchRect { 100, 100, 200, 200 };
inline constexpr Color4B spriteLeft { 255, 0, 0, 255 };
inline constexpr Color4B spriteRight { 0, 255, 0, 255 };
inline constexpr Vec2 spriteCentre { 600, 1000 };
inline constexpr int spriteSide = 64;

/// A picture whose left half is spriteLeft and right half spriteRight.
inline Texture* twoColourTexture()
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, spriteSide, spriteSide, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect left { 0, 0, spriteSide / 2, spriteSide };
    const SDL_Rect right { spriteSide / 2, 0, spriteSide / 2, spriteSide };
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, spriteLeft.r, spriteLeft.g, spriteLeft.b, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, spriteRight.r, spriteRight.g, spriteRight.b, 255));
    std::optional<Image> image = Image::adopt(surface, "two colours");
    return image ? Texture::create(std::move(*image)) : nullptr;
}

/// A scene of a backdrop, a blue patch and a two-colour sprite.
inline Scene* knownScene()
{
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(backdrop));
    ColorLayer* square = ColorLayer::create(patch, patchRect.size.width, patchRect.size.height);
    square->setPosition(patchRect.origin);
    scene->addChild(square);
    Sprite* sprite = Sprite::createWithTexture(twoColourTexture());
    sprite->setPosition(spriteCentre);
    scene->addChild(sprite);
    return scene;
}

/// The colour at pixel (x, y) of a PNG file, or nothing when it does not decode.
inline std::optional<Color4B> pngPixel(
    const std::filesystem::path& file, int x, int y, int* width = nullptr, int* height = nullptr)
{
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        return std::nullopt;
    }
    if (width != nullptr) {
        *width = argb->w;
    }
    if (height != nullptr) {
        *height = argb->h;
    }
    std::optional<Color4B> color;
    if (x >= 0 && y >= 0 && x < argb->w && y < argb->h) {
        const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * 4, sizeof value);
        Color4B c;
        SDL_GetRGBA(value, argb->format, &c.r, &c.g, &c.b, &c.a);
        color = c;
    }
    SDL_FreeSurface(argb);
    return color;
}

} // namespace yb::test
