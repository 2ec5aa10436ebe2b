#pragma once

#include "Manifest.h"
#include "PainterRegistry.h"

#include <filesystem>

namespace yb::assetgen {

class Canvas;
class Typeface;

/// Writes the complete res tree that the manifest lists: pictures, atlas
/// pages with their plists, bitmap fonts, sounds, and the data files copied
/// from the source folder.
class AssetGenerator {
public:
    /// manifest and typeface must outlive the generator.
    AssetGenerator(const Manifest& manifest, const Typeface& typeface, std::filesystem::path sourceDir,
                   std::filesystem::path outDir);

    /// False at the first entry that cannot be made; its line is logged.
    [[nodiscard]] bool run() const;

    /// Paints one picture or frame entry on a canvas of its size: checks the
    /// painter and that every argument was used.
    [[nodiscard]] bool paint(const ManifestEntry& entry, const Canvas& canvas) const;

private:
    bool writePicture(const ManifestEntry& entry) const;
    bool writeAtlas(const ManifestEntry& atlas) const;
    bool writeFont(const ManifestEntry& entry) const;
    bool writeSound(const ManifestEntry& entry) const;
    bool copyData(const ManifestEntry& entry) const;
    /// outDir / name, with its folders made.
    std::filesystem::path prepare(const std::string& name) const;

    const Manifest& m_manifest;
    const Typeface& m_typeface;
    PainterRegistry m_painters;
    std::filesystem::path m_sourceDir;
    std::filesystem::path m_outDir;
};

} // namespace yb::assetgen
