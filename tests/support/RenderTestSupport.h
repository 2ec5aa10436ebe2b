#pragma once

#include "base/Color.h"
#include "render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

struct SDL_Surface;

namespace yb {
class Node;
class Texture;
} // namespace yb

namespace yb::test {

/// An ARGB surface in memory with SDL's software renderer and our Renderer
/// on it: the headless view's drawing path, without a video subsystem.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    [[nodiscard]] Renderer& renderer() { return *m_renderer; }
    /// Starts a frame: `scale` pixels per design unit, cleared to `clear`.
    void begin(float scale = 1, Color4B clear = {0, 0, 0, 255});
    /// Draws `node` and its children from the root.
    void draw(Node& node);
    void end() { m_renderer->endFrame(); }
    /// begin, draw, end.
    void drawFrame(Node& node, float scale = 1, Color4B clear = {0, 0, 0, 255});
    /// The pixel at (x, y), origin top-left.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    /// The pixel at (x, y) counted from the bottom-left, as design points
    /// of a frame at scale 1 name it.
    [[nodiscard]] Color4B pixelYUp(int x, int y) const;
    /// Every pixel, row by row from the top, as ARGB words.
    [[nodiscard]] std::vector<std::uint32_t> pixels() const;
    [[nodiscard]] int width() const;

private:
    SDL_Surface* m_surface;
    SDL_Renderer* m_sdlRenderer;
    std::unique_ptr<Renderer> m_renderer;
};

using Painter = std::function<Color4B(int x, int y)>;

/// A painter of one colour.
Painter solid(Color4B color);

/// A texture painted in memory, held by the frame's pool.
[[nodiscard]] Texture* makeTexture(int width, int height, const Painter& paint);

/// An engine of the test's own (its pool and caches go with it) and a fresh
/// temporary folder, removed with its contents.
class RenderFixture : public EngineFixture {
protected:
    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder.path(); }
    /// `name` inside the folder, as a string path.
    [[nodiscard]] std::string file(std::string_view name) const;
    void writeText(std::string_view name, std::string_view text) const;
    void writeBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    /// Writes a PNG (with alpha) or, for a name ending in .jpg, a JPEG.
    void writePicture(std::string_view name, int width, int height, const Painter& paint) const;
    /// The bytes such a file would hold.
    [[nodiscard]] std::vector<std::uint8_t> pictureBytes(std::string_view name, int width, int height,
                                                         const Painter& paint) const;

private:
    TempDir m_folder;
};

} // namespace yb::test

namespace yb::test {
/// Each channel within `tolerance` (blending rounds differently per renderer).
inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 3)
{
    const auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rgba(" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
                                         << ", " << int{actual.a} << ") is not near rgba(" << int{expected.r} << ", "
                                         << int{expected.g} << ", " << int{expected.b} << ", " << int{expected.a}
                                         << ")";
}

constexpr Color4B black{0, 0, 0, 255};
constexpr Color4B white{255, 255, 255, 255};
constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B green{0, 255, 0, 255};
constexpr Color4B blue{0, 0, 255, 255};
constexpr Color4B yellow{255, 255, 0, 255};
} // namespace yb::test

namespace yb {
inline void PrintTo(const Color4B& c, std::ostream* out)
{
    *out << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
} // namespace yb
