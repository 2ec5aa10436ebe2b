// One game frame at 1080 x 1920 in the offscreen software renderer: the
// full-screen background layer, the board's backdrop, 49 tinted 162 x 162
// bricks and 200 balls of 40 x 40 that move every frame, drawn through our
// scene tree (ColorLayer, Sprite -> Renderer), beside a plain SDL loop that
// draws the same frame the way a hand-written game would: the pictures
// scaled and tinted once into textures of their size on screen, then every
// frame the clear, the two layers and a copy per sprite.
//
// The first argument: 0 is the usual frame of a volley, the balls move and
// the bricks stand; 1 also re-tints every brick every frame, as if each were
// hit in every frame: the worst case, where nothing tinted can be reused.
// Ours takes a second: 1 on a target that keeps its frames, as the headless
// view's does, so that only what changed is drawn again; 0 draws every
// frame whole (a window's back buffer), skipping only what opaque drawing
// hides. The plain loop always draws everything.

#include "base/AutoreleasePool.h"
#include "base/RefPtr.h"
#include "render/ColorLayer.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int screenWidth = 1080;
constexpr int screenHeight = 1920;
constexpr float designWidth = 1242;
constexpr float designHeight = 2208;
constexpr int columns = 7;
constexpr int rows = 7;
constexpr float brickSize = 162;
constexpr int ballCount = 200;
constexpr float ballSize = 40;
constexpr float boardBottom = 414;
/// Design units a ball moves a frame: 700 a second (speed 350 at twice real time).
constexpr float ballStep = 700.0f / 60;

constexpr yb::Color4B clearColour { 0, 0, 0, 255 };
constexpr yb::Color4B backgroundColour { 44, 48, 55, 255 };
constexpr yb::Color4B backdropColour { 30, 35, 44, 255 };
/// The backdrop leaves the launch band below the board free.
constexpr yb::Rect backdropRect { 0, boardBottom, designWidth, designHeight - 628 };

/// A picture with soft alpha edges, like the game's art: a rounded square
/// or a disc, as an ARGB surface.
SDL_Surface* paintedSurface(int size, bool disc)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const float centre = (static_cast<float>(size) - 1) / 2;
    const float corner = disc ? centre : static_cast<float>(size) / 8;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            const float dx = std::max(0.0f, std::abs(static_cast<float>(x) - centre) - (centre - corner));
            const float dy = std::max(0.0f, std::abs(static_cast<float>(y) - centre) - (centre - corner));
            const float edge = std::clamp(corner - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            row[x] = (static_cast<Uint32>(edge * 255) << 24) | 0x00f0f0f0u;
        }
    }
    return surface;
}

yb::Texture* paintedTexture(int size, bool disc)
{
    auto image = yb::Image::adopt(paintedSurface(size, disc), disc ? "ball" : "brick");
    return image ? yb::Texture::create(std::move(*image)) : nullptr;
}

/// Where everything sits, in design units, each brick's tint, and where
/// each ball heads.
struct Board {
    std::vector<yb::Vec2> bricks;
    std::vector<yb::Color3B> tints;
    std::vector<yb::Vec2> balls;
    std::vector<yb::Vec2> headings;

    /// Moves every ball one frame, bouncing off the edges of the screen.
    void moveBalls()
    {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            yb::Vec2& at = balls[i];
            yb::Vec2& heading = headings[i];
            at = at + heading * ballStep;
            if (at.x < ballSize || at.x > designWidth - ballSize) {
                heading.x = -heading.x;
            }
            if (at.y < boardBottom || at.y > designHeight - 214) {
                heading.y = -heading.y;
            }
        }
    }
};

Board layBoard()
{
    Board board;
    std::mt19937 random(5);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            board.bricks.emplace_back(brickSize * (static_cast<float>(column) + 0.5f),
                boardBottom + 200 + brickSize * (static_cast<float>(row) + 0.5f));
            board.tints.push_back({ static_cast<std::uint8_t>(random() % 256),
                static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256) });
        }
    }
    std::uniform_real_distribution<float> x(ballSize, designWidth - ballSize);
    std::uniform_real_distribution<float> y(boardBottom, designHeight - 214);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    for (int i = 0; i < ballCount; ++i) {
        board.balls.emplace_back(x(random), y(random));
        const float a = angle(random);
        board.headings.emplace_back(std::cos(a), std::sin(a));
    }
    return board;
}

/// The offscreen target the headless view draws into.
class Target {
public:
    Target()
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888))
        , m_renderer(SDL_CreateSoftwareRenderer(m_surface))
    {
    }
    ~Target()
    {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Non-owning; valid as long as the target.
    [[nodiscard]] SDL_Renderer* renderer() const { return m_renderer; }

private:
    SDL_Surface* m_surface;
    SDL_Renderer* m_renderer;
};

const yb::ViewFit fit
    = yb::ViewFit::fixedHeight(yb::Size(screenWidth, screenHeight), yb::Size(designWidth, designHeight));

yb::Color3B retinted(yb::Color3B tint, std::uint8_t shade)
{
    return { static_cast<std::uint8_t>(tint.r ^ shade), tint.g, tint.b };
}

/// The scene of the frame: the two layers, the bricks, then the balls.
struct Scene {
    yb::RefPtr<yb::Node> root { yb::Node::create() };
    std::vector<yb::Node*> bricks;
    std::vector<yb::Node*> balls;

    explicit Scene(const Board& board)
    {
        root->addChild(yb::ColorLayer::create(backgroundColour, designWidth, designHeight));
        yb::ColorLayer* backdrop
            = yb::ColorLayer::create(backdropColour, backdropRect.size.width, backdropRect.size.height);
        backdrop->setPosition(backdropRect.origin);
        root->addChild(backdrop);
        yb::Texture* brick = paintedTexture(static_cast<int>(brickSize), false);
        yb::Texture* ball = paintedTexture(static_cast<int>(ballSize), true);
        for (std::size_t i = 0; i < board.bricks.size(); ++i) {
            yb::Sprite* sprite = yb::Sprite::createWithTexture(brick);
            sprite->setPosition(board.bricks[i]);
            sprite->setColor(board.tints[i]);
            root->addChild(sprite);
            bricks.push_back(sprite);
        }
        for (const yb::Vec2 position : board.balls) {
            yb::Sprite* sprite = yb::Sprite::createWithTexture(ball);
            sprite->setPosition(position);
            root->addChild(sprite);
            balls.push_back(sprite);
        }
        yb::AutoreleasePool::current().drain();
    }

    void follow(const Board& board, bool retint, std::uint8_t shade)
    {
        for (std::size_t i = 0; retint && i < bricks.size(); ++i) {
            bricks[i]->setColor(retinted(board.tints[i], shade));
        }
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i]->setPosition(board.balls[i]);
        }
    }
};

void ourRenderer(benchmark::State& state)
{
    Board board = layBoard();
    Target target;
    {
        yb::Renderer renderer(target.renderer());
        renderer.setKeepsFrames(state.range(1) != 0);
        Scene scene(board);
        const yb::Size pixels(screenWidth, screenHeight);
        const bool retint = state.range(0) != 0;
        std::uint8_t shade = 0;
        yb::RenderStats total;
        for (auto _ : state) {
            board.moveBalls();
            scene.follow(board, retint, ++shade);
            renderer.beginFrame(fit, pixels, clearColour);
            scene.root->visit(renderer, yb::Affine::identity(), 255, yb::Color3B::white());
            renderer.endFrame();
            total.drawCalls += renderer.stats().drawCalls;
            total.redrawnPixels += renderer.stats().redrawnPixels;
            total.filledPixels += renderer.stats().filledPixels;
        }
        const auto perFrame = [](std::size_t sum) {
            return benchmark::Counter(static_cast<double>(sum), benchmark::Counter::kAvgIterations);
        };
        state.counters["drawCalls"] = perFrame(total.drawCalls);
        state.counters["redrawnPx"] = perFrame(total.redrawnPixels);
        state.counters["filledPx"] = perFrame(total.filledPixels);
    }
}
BENCHMARK(ourRenderer)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

SDL_Rect pixelRect(yb::Vec2 centre, float size)
{
    const float s = fit.scale;
    return { static_cast<int>(std::lround((centre.x - size / 2) * s)),
        static_cast<int>(std::lround(screenHeight - (centre.y + size / 2) * s)),
        static_cast<int>(std::lround(size * s)), static_cast<int>(std::lround(size * s)) };
}

SDL_Rect pixelRect(const yb::Rect& design)
{
    const float s = fit.scale;
    const int left = static_cast<int>(std::lround(design.minX() * s));
    const int top = static_cast<int>(std::lround(screenHeight - design.maxY() * s));
    return { left, top, static_cast<int>(std::lround(design.maxX() * s)) - left,
        static_cast<int>(std::lround(screenHeight - design.minY() * s)) - top };
}

/// `picture` scaled once to `side` pixels a side (SDL's nearest sampling),
/// as a texture that blends. Takes the surface.
SDL_Texture* scaledOnce(SDL_Renderer* renderer, SDL_Surface* picture, int side)
{
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture, nullptr, scaled, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(picture);
    return texture;
}

/// `picture` (already scaled) tinted once per brick, as its own texture.
std::vector<SDL_Texture*> tintedOnce(SDL_Renderer* renderer, int side, const std::vector<yb::Color3B>& tints)
{
    std::vector<SDL_Texture*> textures;
    for (const yb::Color3B tint : tints) {
        SDL_Surface* picture = paintedSurface(static_cast<int>(brickSize), false);
        SDL_Texture* texture = scaledOnce(renderer, picture, side);
        // Baking the tint in: an unmodulated copy takes SDL's fast blitter.
        SDL_Texture* target
            = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_DestroyTexture(texture);
        textures.push_back(target);
    }
    return textures;
}

void fill(SDL_Renderer* renderer, yb::Color4B colour, const SDL_Rect* rect)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, rect);
}

void plainSdlLoop(benchmark::State& state)
{
    Board board = layBoard();
    Target target;
    SDL_Renderer* renderer = target.renderer();
    const int brickSide = pixelRect(board.bricks[0], brickSize).w;
    const int ballSide = pixelRect(board.balls[0], ballSize).w;
    const bool retint = state.range(0) != 0;
    // Re-tinted every frame, the bricks can only be modulated as they are copied.
    std::vector<SDL_Texture*> bricks = retint ? std::vector<SDL_Texture*> { scaledOnce(
                                           renderer, paintedSurface(static_cast<int>(brickSize), false), brickSide) }
                                              : tintedOnce(renderer, brickSide, board.tints);
    SDL_Texture* ball = scaledOnce(renderer, paintedSurface(static_cast<int>(ballSize), true), ballSide);
    std::vector<SDL_Rect> brickRects;
    for (const yb::Vec2 position : board.bricks) {
        brickRects.push_back(pixelRect(position, brickSize));
    }
    const SDL_Rect backdrop = pixelRect(backdropRect);
    std::uint8_t shade = 0;
    for (auto _ : state) {
        board.moveBalls();
        ++shade;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        fill(renderer, clearColour, nullptr);
        fill(renderer, backgroundColour, nullptr);
        fill(renderer, backdropColour, &backdrop);
        for (std::size_t i = 0; i < brickRects.size(); ++i) {
            SDL_Texture* brick = retint ? bricks[0] : bricks[i];
            if (retint) {
                const yb::Color3B tint = retinted(board.tints[i], shade);
                SDL_SetTextureColorMod(brick, tint.r, tint.g, tint.b);
            }
            SDL_RenderCopy(renderer, brick, nullptr, &brickRects[i]);
        }
        for (const yb::Vec2 position : board.balls) {
            const SDL_Rect rect = pixelRect(position, ballSize);
            SDL_RenderCopy(renderer, ball, nullptr, &rect);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(ball);
    for (SDL_Texture* brick : bricks) {
        SDL_DestroyTexture(brick);
    }
}
BENCHMARK(plainSdlLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
