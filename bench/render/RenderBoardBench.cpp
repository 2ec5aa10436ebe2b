// One frame of a full board at 1080 x 1920 in the offscreen software
// renderer: 49 tinted 162 x 162 bricks and 200 balls of 40 x 40, drawn
// through our scene tree (Sprite -> Renderer), beside a plain SDL loop that
// copies the same pictures to precomputed rectangles.
//
// ourRenderer/0 is a steady board (the usual frame); ourRenderer/1 re-tints
// every brick every frame, as if each were hit in every frame, so no baked
// copy can be reused: the worst case, where SDL's modulating blitter runs.

#include "base/AutoreleasePool.h"
#include "base/RefPtr.h"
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
// Together with the design width of 1242 this has the screen's proportions: 1920 / 2208 and 1080 /
// 1242 are both about 0.87, so the board fills the target without a margin.
constexpr float designHeight = 2208;
constexpr int columns = 7;
constexpr int rows = 7;
constexpr float brickSize = 162;
constexpr int ballCount = 200;
constexpr float ballSize = 40;
constexpr float boardBottom = 414;

/// A picture with soft alpha edges, like the game's art: a rounded square
/// or a disc.
yb::Texture* paintedTexture(int size, bool disc)
{
    // Alpha is the only thing that varies between pixels; the colour stays the same light grey
    // even where alpha is 0, so no dark fringe appears when the edges are blended or scaled.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const float centre = (static_cast<float>(size) - 1) / 2;
    // The corner radius: a disc is a square whose corners take up its whole half-width, a brick of
    // 162 gets 20.25.
    const float corner = disc ? centre : static_cast<float>(size) / 8;
    for (int y = 0; y < size; ++y) {
        // Rows are found by pitch, in bytes, since SDL may pad a row beyond size × 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            // How far the pixel lies outside the inner square that the rounded corners surround.
            // For a brick of 162 (centre 80.5, inner half-width 60.25), x = 0 gives 20.25. Halfway
            // up that side dy is 0, so edge is 0.5 and alpha 127; at the corner pixel the distance
            // is 28.6 and alpha 0.
            const float dx = std::max(0.0f, std::abs(static_cast<float>(x) - centre) - (centre - corner));
            const float dy = std::max(0.0f, std::abs(static_cast<float>(y) - centre) - (centre - corner));
            const float edge = std::clamp(corner - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            row[x] = (static_cast<Uint32>(edge * 255) << 24) | 0x00f0f0f0u;
        }
    }
    auto image = yb::Image::adopt(surface, disc ? "ball" : "brick");
    return image ? yb::Texture::create(std::move(*image)) : nullptr;
}

/// Where everything sits, in design units, and each brick's tint.
struct Board {
    std::vector<yb::Vec2> bricks;
    std::vector<yb::Color3B> tints;
    std::vector<yb::Vec2> balls;
};

// The generator has a fixed seed, so both benchmarks draw the same board. Positions are centres:
// the bottom left brick is at (81, 695), the top right one at (1053, 1667).
Board layBoard()
{
    Board board;
    std::mt19937 random(5);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            board.bricks.emplace_back(brickSize * (static_cast<float>(column) + 0.5f),
                                      boardBottom + 200 + brickSize * (static_cast<float>(row) + 0.5f));
            // Values in a braced list are evaluated from left to right, so red, green and blue
            // take the draws in a fixed order.
            board.tints.push_back({static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256),
                                   static_cast<std::uint8_t>(random() % 256)});
        }
    }
    // Centres keep a full ball size from the sides, x from 40 to 1202, so no ball is cut off
    // there. In y they run from 414 to 1994, so balls also lie over bricks and blend with them.
    std::uniform_real_distribution<float> x(ballSize, 1242 - ballSize);
    std::uniform_real_distribution<float> y(boardBottom, designHeight - 214);
    for (int i = 0; i < ballCount; ++i) {
        board.balls.emplace_back(x(random), y(random));
    }
    return board;
}

/// The offscreen target the headless view draws into.
class Target {
public:
    // The renderer is made from the surface, so m_surface has to stay declared before m_renderer:
    // members are initialised in order of declaration.
    Target()
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          m_renderer(SDL_CreateSoftwareRenderer(m_surface))
    {
    }
    // The renderer draws into the surface, so it goes first.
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

// Shared by both benchmarks: our renderer gets it for each frame, and pixelRect takes its scale
// for the plain loop.
const yb::ViewFit fit = yb::ViewFit::fixedHeight(yb::Size(screenWidth, screenHeight), yb::Size(1242, designHeight));
constexpr yb::Color4B clearColour{44, 48, 55, 255};

// Builds the scene tree once and times a whole frame: begin, the visit of the tree, and end. All
// sprites of a kind share one texture, as in the game loop of a normal scene.
void ourRenderer(benchmark::State& state)
{
    const Board board = layBoard();
    Target target;
    {
        // Borrows the target's SDL renderer, so the target has to outlive it.
        yb::Renderer renderer(target.renderer());
        yb::RefPtr<yb::Node> root(yb::Node::create());
        yb::Texture* brick = paintedTexture(static_cast<int>(brickSize), false);
        yb::Texture* ball = paintedTexture(static_cast<int>(ballSize), true);
        // Bricks are added before balls, so the children from index 0 on are the bricks in board
        // order; the re-tinting below relies on this.
        for (std::size_t i = 0; i < board.bricks.size(); ++i) {
            yb::Sprite* sprite = yb::Sprite::createWithTexture(brick);
            sprite->setPosition(board.bricks[i]);
            sprite->setColor(board.tints[i]);
            root->addChild(sprite);
        }
        for (const yb::Vec2 position : board.balls) {
            yb::Sprite* sprite = yb::Sprite::createWithTexture(ball);
            sprite->setPosition(position);
            root->addChild(sprite);
        }
        // Drained once the sprites hang from the root, which the RefPtr holds. Any earlier,
        // objects that nothing but the pool held yet would be lost.
        yb::AutoreleasePool::current().drain();
        const yb::Size pixels(screenWidth, screenHeight);
        const bool retint = state.range(0) != 0;
        std::uint8_t shade = 0;
        for (auto _ : state) {
            if (retint) {
                // Wraps from 255 to 0. As it changes in each frame, so does the red value: a red
                // of 200 becomes 201, then 202, and a value comes back only after 256 frames.
                ++shade;
                for (std::size_t i = 0; i < board.bricks.size(); ++i) {
                    const yb::Color3B tint = board.tints[i];
                    root->getChildren()[i]->setColor({static_cast<std::uint8_t>(tint.r ^ shade), tint.g, tint.b});
                }
            }
            renderer.beginFrame(fit, pixels, clearColour);
            // Identity, full opacity and white are the neutral start values, so the sprites show
            // with their own places and tints.
            root->visit(renderer, yb::Affine::identity(), 255, yb::Color3B::white());
            renderer.endFrame();
        }
        // Read once after the loop and reported as they stand, without dividing by the iterations.
        state.counters["drawCalls"] = static_cast<double>(renderer.stats().drawCalls);
        state.counters["bakedCopies"] = static_cast<double>(renderer.stats().bakedCopies);
        state.counters["stateChanges"] = static_cast<double>(renderer.stats().textureStateChanges);
    }
}
BENCHMARK(ourRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Design units have y upwards from the bottom, SDL has y downwards from the top, so the upper edge
// is taken from the screen height. At a scale of 1920 / 2208 the brick at (81, 695) gets x 0, y
// 1245 and a side of 141 pixels. No offset is added, since the design fills the screen exactly.
SDL_Rect pixelRect(yb::Vec2 centre, float size)
{
    const float s = fit.scale;
    return {static_cast<int>(std::lround((centre.x - size / 2) * s)),
            static_cast<int>(std::lround(screenHeight - (centre.y + size / 2) * s)),
            static_cast<int>(std::lround(size * s)), static_cast<int>(std::lround(size * s))};
}

// The floor to compare ourRenderer with: the same pictures and tints, but no tree, no transforms
// and no sorting, since the rectangles are worked out before the timing starts.
void plainSdlLoop(benchmark::State& state)
{
    const Board board = layBoard();
    Target target;
    yb::RefPtr<yb::Texture> brickPicture(paintedTexture(static_cast<int>(brickSize), false));
    yb::RefPtr<yb::Texture> ballPicture(paintedTexture(static_cast<int>(ballSize), true));
    SDL_Texture* brick = SDL_CreateTextureFromSurface(target.renderer(), brickPicture->image().surface());
    SDL_Texture* ball = SDL_CreateTextureFromSurface(target.renderer(), ballPicture->image().surface());
    // Without blending, the soft edges would be copied as opaque grey.
    SDL_SetTextureBlendMode(brick, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(ball, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> brickRects;
    std::vector<SDL_Rect> ballRects;
    for (const yb::Vec2 position : board.bricks) {
        brickRects.push_back(pixelRect(position, brickSize));
    }
    for (const yb::Vec2 position : board.balls) {
        ballRects.push_back(pixelRect(position, ballSize));
    }
    SDL_Renderer* renderer = target.renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < brickRects.size(); ++i) {
            // The colour is a state of the texture, which the bricks share, so it is set again
            // before each copy. The ball texture is left untinted.
            SDL_SetTextureColorMod(brick, board.tints[i].r, board.tints[i].g, board.tints[i].b);
            SDL_RenderCopy(renderer, brick, nullptr, &brickRects[i]);
        }
        for (const SDL_Rect& rect : ballRects) {
            SDL_RenderCopy(renderer, ball, nullptr, &rect);
        }
        // SDL queues its draw commands; the flush makes them run inside the timed iteration.
        SDL_RenderFlush(renderer);
    }
    // Freed while the target still exists, because destroying an SDL renderer also destroys the
    // textures made from it.
    SDL_DestroyTexture(ball);
    SDL_DestroyTexture(brick);
}
BENCHMARK(plainSdlLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
