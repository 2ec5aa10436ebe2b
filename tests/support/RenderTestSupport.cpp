#include "support/RenderTestSupport.h"

#include "render/Texture.h"
#include "scene/Node.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <random>

namespace yb::test {

OffscreenCanvas::OffscreenCanvas(int width, int height)
    : m_surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
      m_sdlRenderer(SDL_CreateSoftwareRenderer(m_surface)),
      m_renderer(std::make_unique<Renderer>(m_sdlRenderer))
{
}

OffscreenCanvas::~OffscreenCanvas()
{
    m_renderer.reset();
    SDL_DestroyRenderer(m_sdlRenderer);
    SDL_FreeSurface(m_surface);
}

void OffscreenCanvas::begin(float scale, Color4B clear)
{
    const Size pixels(static_cast<float>(m_surface->w), static_cast<float>(m_surface->h));
    m_renderer->beginFrame(ViewFit{scale, Size(pixels.width / scale, pixels.height / scale)}, pixels, clear);
}

void OffscreenCanvas::draw(Node& node)
{
    node.visit(*m_renderer, Affine::identity(), 255, Color3B::white());
}

void OffscreenCanvas::drawFrame(Node& node, float scale, Color4B clear)
{
    begin(scale, clear);
    draw(node);
    end();
}

Color4B OffscreenCanvas::pixel(int x, int y) const
{
    Uint32 value = 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(m_sdlRenderer, &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
}

Color4B OffscreenCanvas::pixelYUp(int x, int y) const
{
    return pixel(x, m_surface->h - 1 - y);
}

std::vector<std::uint32_t> OffscreenCanvas::pixels() const
{
    std::vector<std::uint32_t> all(static_cast<std::size_t>(m_surface->w) * static_cast<std::size_t>(m_surface->h));
    SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(), m_surface->w * 4);
    return all;
}

int OffscreenCanvas::width() const
{
    return m_surface->w;
}

Painter solid(Color4B color)
{
    return [color](int, int) { return color; };
}

std::string RenderFixture::file(std::string_view name) const
{
    return (folder() / name).string();
}

void RenderFixture::writeText(std::string_view name, std::string_view text) const
{
    std::filesystem::create_directories((folder() / name).parent_path());
    std::ofstream(folder() / name, std::ios::binary) << text;
}

void RenderFixture::writeBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) const
{
    writeText(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

/// A surface whose bytes are r, g, b, a in memory order.
SDL_Surface* paintedSurface(int width, int height, const Painter& paint)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; surface && y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Color4B c = paint(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return surface;
}

} // namespace

Texture* makeTexture(int width, int height, const Painter& paint)
{
    auto image = Image::adopt(paintedSurface(width, height, paint), "painted");
    return image ? Texture::create(std::move(*image)) : nullptr;
}

void RenderFixture::writePicture(std::string_view name, int width, int height, const Painter& paint) const
{
    SDL_Surface* surface = paintedSurface(width, height, paint);
    ASSERT_NE(surface, nullptr);
    std::filesystem::create_directories((folder() / name).parent_path());
    const std::string path = file(name);
    const bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
    const int saved = jpeg ? IMG_SaveJPG(surface, path.c_str(), 95) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    ASSERT_EQ(saved, 0) << IMG_GetError();
}

std::vector<std::uint8_t> RenderFixture::pictureBytes(std::string_view name, int width, int height,
                                                      const Painter& paint) const
{
    writePicture(name, width, height, paint);
    std::ifstream in(folder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace yb::test
