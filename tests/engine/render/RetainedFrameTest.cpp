// Drawing less: a frame skips what opaque drawing above it hides, and on a
// target that keeps its frames only what changed is drawn again, with the
// same pixels a whole redraw gives.
#include "support/RenderTestSupport.h"

#include "base/RefPtr.h"
#include "render/Texture.h"

#include <SDL.h>

#include <cstdio>
#include <random>

namespace yb::test {
namespace {

constexpr int canvasWidth = 160;
constexpr int canvasHeight = 240;

Affine translate(float x, float y)
{
    return { 1, 0, 0, 1, x, y };
}

/// Soft edges and a gradient, so that sampling and blending show.
Painter softPicture(std::uint8_t alpha)
{
    return [alpha](int x, int y) {
        const int edge = std::min({ x, y, 15 - x, 15 - y });
        return Color4B(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 90,
            edge < 2 ? static_cast<std::uint8_t>(alpha / 3) : alpha);
    };
}

/// One thing a random frame draws.
struct Item {
    enum class Kind { OpaqueFill, ClearFill, Picture, ScaledPicture, TurnedPicture, SkewedPicture, Triangle };
    Kind kind = Kind::OpaqueFill;
    Vec2 at;
    Size size;
    Color4B colour;
    int texture = 0;
    float angle = 0;
    /// Drawn inside a clip of the canvas's left part.
    bool clipped = false;
};

/// The same pictures, made once for each canvas so that neither moves the
/// other's device textures.
struct Pictures {
    std::vector<RefPtr<Texture>> textures;
    Pictures()
    {
        for (const std::uint8_t alpha : { std::uint8_t { 255 }, std::uint8_t { 200 } }) {
            textures.emplace_back(makeTexture(16, 16, softPicture(alpha)));
        }
        textures.emplace_back(makeTexture(16, 16, solid(Color4B(40, 200, 60, 255))));
    }
};

void drawItem(Renderer& renderer, const Item& item, const Pictures& pictures)
{
    Texture& texture = *pictures.textures[static_cast<std::size_t>(item.texture)];
    const Rect whole(0, 0, 16, 16);
    const float turn = item.angle * 3.14159265f / 180;
    switch (item.kind) {
    case Item::Kind::OpaqueFill:
    case Item::Kind::ClearFill:
        renderer.drawRect(translate(item.at.x, item.at.y), item.size, item.colour);
        break;
    case Item::Kind::Picture:
        renderer.drawTexture(texture, whole, Size(16, 16), translate(item.at.x, item.at.y), item.colour);
        break;
    case Item::Kind::ScaledPicture:
        renderer.drawTexture(texture, whole, item.size, translate(item.at.x, item.at.y), item.colour);
        break;
    case Item::Kind::TurnedPicture:
        renderer.drawTexture(texture, whole, item.size,
            translate(item.at.x, item.at.y)
                * Affine { std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn), 0, 0 },
            item.colour);
        break;
    case Item::Kind::SkewedPicture:
        renderer.drawTexture(texture, whole, item.size, Affine { 1, 0, 0.4f, 1, item.at.x, item.at.y }, item.colour);
        break;
    case Item::Kind::Triangle: {
        const Vertex corners[]
            = { { item.at, Vec2(0, 0), item.colour }, { item.at + Vec2(item.size.width, 0), Vec2(1, 0), item.colour },
                  { item.at + Vec2(0, item.size.height), Vec2(0, 1), item.colour } };
        const int indices[] = { 0, 1, 2 };
        renderer.drawTriangles(&texture, corners, indices);
        break;
    }
    }
}

void drawItems(OffscreenCanvas& canvas, const std::vector<Item>& items, const Pictures& pictures)
{
    canvas.begin(1, Color4B(10, 20, 30, 255));
    for (const Item& item : items) {
        if (item.clipped) {
            canvas.renderer().pushClip(Rect(5, 5, canvasWidth / 2.0f, canvasHeight - 10.0f));
        }
        drawItem(canvas.renderer(), item, pictures);
        if (item.clipped) {
            canvas.renderer().popClip();
        }
    }
    canvas.end();
}

Item randomItem(std::mt19937& random)
{
    std::uniform_real_distribution<float> x(-20, canvasWidth);
    std::uniform_real_distribution<float> y(-20, canvasHeight);
    std::uniform_real_distribution<float> side(4, 90);
    std::uniform_int_distribution<int> byte(0, 255);
    Item item;
    item.kind = static_cast<Item::Kind>(random() % 7);
    item.at = Vec2(std::round(x(random)), std::round(y(random)));
    item.size = Size(std::round(side(random)), std::round(side(random)));
    const auto channel = [&] { return static_cast<std::uint8_t>(byte(random)); };
    item.colour = Color4B(channel(), channel(), channel(), item.kind == Item::Kind::OpaqueFill ? 255 : channel());
    if (item.kind == Item::Kind::Picture || random() % 2 == 0) {
        item.colour.a = 255;
    }
    item.texture = static_cast<int>(random() % 3);
    item.angle = static_cast<float>(random() % 360);
    item.clipped = random() % 4 == 0;
    return item;
}

/// Changes a few items the way a game's frame does: moves, a new colour, a
/// new item, one gone.
void changeSome(std::vector<Item>& items, std::mt19937& random)
{
    const int changes = static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        Item& item = items[random() % items.size()];
        switch (random() % 5) {
        case 0:
            item.at = item.at + Vec2(static_cast<float>(random() % 9) - 4, static_cast<float>(random() % 9) - 4);
            break;
        case 1:
            item.colour.g = static_cast<std::uint8_t>(item.colour.g + 40);
            break;
        case 2:
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(random() % items.size()), randomItem(random));
            break;
        case 3:
            if (items.size() > 2) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(random() % items.size()));
            }
            break;
        default:
            std::swap(items[random() % items.size()], items[random() % items.size()]);
            break;
        }
    }
}

class RetainedFrameTest : public RenderFixture {
protected:
    RetainedFrameTest() { retained.renderer().setKeepsFrames(true); }

    /// Draws `items` on both canvases.
    void drawBoth(const std::vector<Item>& items)
    {
        drawItems(retained, items, pictures);
        drawItems(whole, items, wholePictures);
    }

    OffscreenCanvas retained { canvasWidth, canvasHeight };
    OffscreenCanvas whole { canvasWidth, canvasHeight };
    Pictures pictures;
    Pictures wholePictures;
};

TEST_F(RetainedFrameTest, AnUnchangedFrameDrawsNothing)
{
    const std::vector<Item> items { { Item::Kind::OpaqueFill, Vec2(10, 10), Size(80, 60), Color4B(200, 0, 0, 255) },
        { Item::Kind::Picture, Vec2(30, 30), Size(16, 16), white, 1 } };
    drawItems(retained, items, pictures);
    const std::vector<std::uint32_t> first = retained.pixels();
    drawItems(retained, items, pictures);
    EXPECT_EQ(retained.renderer().stats().redrawnPixels, 0u);
    EXPECT_EQ(retained.renderer().stats().drawCalls, 0u);
    EXPECT_EQ(retained.pixels(), first);
}

TEST_F(RetainedFrameTest, AMovedPictureRedrawsOnlyAroundWhereItWasAndIs)
{
    std::vector<Item> items { { Item::Kind::OpaqueFill, Vec2(0, 0), Size(canvasWidth, canvasHeight), blue },
        { Item::Kind::Picture, Vec2(30, 30), Size(16, 16), white, 1 } };
    drawItems(retained, items, pictures);
    items[1].at = Vec2(34, 31);
    drawBoth(items);
    EXPECT_GT(retained.renderer().stats().redrawnPixels, 0u);
    EXPECT_LE(retained.renderer().stats().redrawnPixels, 4u * 32 * 32) << "the tiles around the picture";
    EXPECT_EQ(retained.pixels(), whole.pixels());
}

TEST_F(RetainedFrameTest, AScaledPictureIsNotCutByTheRegionsItLiesIn)
{
    std::vector<Item> items { { Item::Kind::OpaqueFill, Vec2(0, 0), Size(canvasWidth, canvasHeight), blue },
        { Item::Kind::Picture, Vec2(115, 40), Size(16, 16), white, 0 } };
    drawItems(retained, items, pictures);
    // A new scaled picture three tile rows high, and beside its middle row a
    // moved picture that widens that row's run of changed tiles: SDL samples
    // a scaled copy differently where a clip cuts it.
    items.insert(items.begin() + 1, Item { Item::Kind::ScaledPicture, Vec2(20, 20), Size(90, 70), white, 0 });
    items.back().at = Vec2(117, 40);
    drawBoth(items);
    EXPECT_EQ(retained.pixels(), whole.pixels());
}

TEST_F(RetainedFrameTest, RandomFramesLookTheSameAsWholeRedraws)
{
    const std::uint32_t seed = 20241225;
    std::printf("random frames from seed %u\n", seed);
    std::mt19937 random(seed);
    std::vector<Item> items;
    for (int i = 0; i < 14; ++i) {
        items.push_back(randomItem(random));
    }
    for (int frame = 0; frame < 40; ++frame) {
        drawBoth(items);
        const std::vector<std::uint32_t> expected = whole.pixels();
        const std::vector<std::uint32_t> actual = retained.pixels();
        const auto differs = std::mismatch(actual.begin(), actual.end(), expected.begin());
        ASSERT_TRUE(differs.first == actual.end()) << "frame " << frame << " (seed " << seed << ") differs at x "
                                                   << (differs.first - actual.begin()) % canvasWidth << ", y "
                                                   << (differs.first - actual.begin()) / canvasWidth;
        changeSome(items, random);
    }
}

TEST_F(RetainedFrameTest, WhatAnOpaqueLayerCoversIsNotFilled)
{
    // A full-screen background, the board's backdrop on it, a picture on that.
    const std::vector<Item> items { { Item::Kind::OpaqueFill, Vec2(0, 0), Size(canvasWidth, canvasHeight),
                                        Color4B(44, 48, 55, 255) },
        { Item::Kind::OpaqueFill, Vec2(0, 40), Size(canvasWidth, 150), Color4B(30, 35, 44, 255) },
        { Item::Kind::Picture, Vec2(30, 60), Size(16, 16), white, 1 } };
    drawItems(whole, items, pictures);
    // Neither the clear nor the part of the background under the backdrop.
    EXPECT_EQ(whole.renderer().stats().filledPixels, std::size_t { canvasWidth } * canvasHeight);
    EXPECT_TRUE(colorNear(whole.pixelYUp(5, 5), Color4B(44, 48, 55, 255), 0));
    EXPECT_TRUE(colorNear(whole.pixelYUp(5, 100), Color4B(30, 35, 44, 255), 0));
    EXPECT_TRUE(colorNear(whole.pixelYUp(5, 220), Color4B(44, 48, 55, 255), 0));
}

TEST_F(RetainedFrameTest, ATranslucentLayerGivesThePixelsSdlBlendingGives)
{
    // A background, a panel, a picture and a translucent patch under a
    // full-screen veil, as a dialog over a game draws them.
    const Color4B veil(5, 10, 20, 170);
    const Color4B patch(250, 200, 10, 90);
    const std::vector<Item> items {
        { Item::Kind::OpaqueFill, Vec2(0, 0), Size(canvasWidth, canvasHeight), Color4B(44, 48, 55, 255) },
        { Item::Kind::OpaqueFill, Vec2(0, 40), Size(canvasWidth, 150), Color4B(30, 35, 44, 255) },
        { Item::Kind::Picture, Vec2(30, 60), Size(16, 16), white, 1 },
        { Item::Kind::ClearFill, Vec2(90, 100), Size(40, 30), patch },
        { Item::Kind::ClearFill, Vec2(0, 0), Size(canvasWidth, canvasHeight), veil },
    };
    drawItems(whole, items, pictures);

    // The same drawing straight through SDL.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvasWidth, canvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    const auto fill = [&](SDL_BlendMode blend, Color4B colour, SDL_Rect rect) {
        SDL_SetRenderDrawBlendMode(sdl, blend);
        SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(sdl, &rect);
    };
    fill(SDL_BLENDMODE_NONE, Color4B(10, 20, 30, 255), { 0, 0, canvasWidth, canvasHeight });
    fill(SDL_BLENDMODE_NONE, Color4B(44, 48, 55, 255), { 0, 0, canvasWidth, canvasHeight });
    fill(SDL_BLENDMODE_NONE, Color4B(30, 35, 44, 255), { 0, canvasHeight - 190, canvasWidth, 150 });
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    const Painter paint = softPicture(200);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color4B c = paint(x, y);
            static_cast<Uint32*>(picture->pixels)[y * 16 + x] = SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect pictureRect { 30, canvasHeight - 76, 16, 16 };
    SDL_RenderCopy(sdl, texture, nullptr, &pictureRect);
    fill(SDL_BLENDMODE_BLEND, patch, { 90, canvasHeight - 130, 40, 30 });
    fill(SDL_BLENDMODE_BLEND, veil, { 0, 0, canvasWidth, canvasHeight });
    SDL_RenderFlush(sdl);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(canvasWidth) * canvasHeight);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, expected.data(), canvasWidth * 4);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    EXPECT_EQ(whole.pixels(), expected);
    // The veil was blended only over the picture: over the patch, which lies
    // on nothing but the panel, it was folded like the patch itself.
    EXPECT_EQ(whole.renderer().stats().blendedPixels, 16u * 16);
}

} // namespace
} // namespace yb::test
