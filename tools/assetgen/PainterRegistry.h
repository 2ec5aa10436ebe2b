#pragma once

#include <map>
#include <string>
#include <string_view>

namespace yb::assetgen {

class Args;
class Canvas;

/// Draws one picture on a canvas of the manifest's size. False when an
/// argument is unusable (the generator then stops with the entry's line).
using Painter = bool (*)(const Canvas& canvas, const Args& args);

/// Painters by the names the manifest uses.
class PainterRegistry {
public:
    /// All painters of the generator.
    PainterRegistry();

    /// Null for an unknown name; the pointer lives as long as the registry.
    const Painter* find(std::string_view name) const;
    void add(const std::string& name, Painter painter);

private:
    std::map<std::string, Painter, std::less<>> m_painters;
};

void registerBoardPainters(PainterRegistry& registry);
void registerButtonPainters(PainterRegistry& registry);
void registerPanelPainters(PainterRegistry& registry);
void registerEmblemPainters(PainterRegistry& registry);
void registerBallPainters(PainterRegistry& registry);
void registerContentPainters(PainterRegistry& registry);
void registerAppIconPainters(PainterRegistry& registry);

} // namespace yb::assetgen
