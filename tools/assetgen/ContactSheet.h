#pragma once

#include "Manifest.h"

#include <filesystem>

namespace yb::assetgen {

class Typeface;

/// One PNG for review that shows every picture, atlas frame (cut from its
/// page as the plist says), bitmap font (a sample line set with the .fnt)
/// and sound (its waveform) of a generated res tree, each with name and size.
class ContactSheet {
public:
    /// manifest and typeface must outlive the sheet.
    ContactSheet(const Manifest& manifest, const Typeface& typeface, std::filesystem::path resDir);

    /// Renders the sheet; false (with a log line) when it cannot be written.
    /// Assets that fail to load are shown as red "MISSING" cells.
    [[nodiscard]] bool render(const std::filesystem::path& out) const;

private:
    const Manifest& m_manifest;
    const Typeface& m_typeface;
    std::filesystem::path m_resDir;
};

} // namespace yb::assetgen
