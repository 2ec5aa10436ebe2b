#include "PainterRegistry.h"

namespace yb::assetgen {

PainterRegistry::PainterRegistry()
{
    registerBoardPainters(*this);
    registerButtonPainters(*this);
    registerPanelPainters(*this);
    registerEmblemPainters(*this);
    registerBallPainters(*this);
    registerContentPainters(*this);
    registerAppIconPainters(*this);
}

const Painter* PainterRegistry::find(std::string_view name) const
{
    auto it = m_painters.find(name);
    return it == m_painters.end() ? nullptr : &it->second;
}

void PainterRegistry::add(const std::string& name, Painter painter)
{
    // Adding a name again replaces its earlier painter.
    m_painters[name] = painter;
}

} // namespace yb::assetgen
