#include "DrawCommand.h"

#include <cstring>

namespace yb {
namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameRect(const SDL_FRect& a, const SDL_FRect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameColor(Color4B a, Color4B b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// FNV-1a over the bytes of `value`.
template <typename Value> void mix(std::uint64_t& hash, const Value& value)
{
    unsigned char bytes[sizeof(Value)];
    std::memcpy(bytes, &value, sizeof(Value));
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
}

} // namespace

bool sameShape(const DrawCommand& a, const DrawCommand& b)
{
    return a.kind == b.kind && a.blend == b.blend && a.baked == b.baked && a.clipped == b.clipped
        && a.textureSerial == b.textureSerial && sameRect(a.source, b.source) && sameRect(a.target, b.target)
        && a.angle == b.angle && a.flip == b.flip && sameColor(a.color, b.color)
        && (!a.clipped || sameRect(a.clip, b.clip)) && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount
        && a.geometryHash == b.geometryHash;
}

std::uint64_t shapeHash(const DrawCommand& command)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    mix(hash, command.kind);
    mix(hash, command.textureSerial);
    mix(hash, command.target.x);
    mix(hash, command.target.y);
    mix(hash, command.target.w);
    mix(hash, command.target.h);
    mix(hash, command.color.r);
    mix(hash, command.color.g);
    mix(hash, command.color.b);
    mix(hash, command.color.a);
    mix(hash, command.geometryHash);
    return hash;
}

} // namespace yb
