#pragma once

#include "Manifest.h"

#include <filesystem>
#include <string>
#include <vector>

#include <ostream>

namespace yb::assetgen {
/// Test names show the asset, not the entry's address.
inline void PrintTo(const ManifestEntry* entry, std::ostream* out)
{
    *out << entry->name;
}
} // namespace yb::assetgen

namespace yb::test {

/// The made res tree: YB_RES_DIR as the test registration sets it, else the
/// build's own tree.
std::filesystem::path resDir();

/// The asset manifest, parsed once; the test aborts if it does not parse.
const assetgen::Manifest& manifest();

/// Manifest entries of one kind, as test parameters.
std::vector<const assetgen::ManifestEntry*> entriesOf(assetgen::EntryKind kind);

/// A gtest parameter name made from an asset name ("ui/p_menu.png" → "ui_p_menu_png").
std::string paramName(const std::string& assetName);

/// Opens SDL audio on the dummy driver with the mixer and the image decoders,
/// once per process; false when that fails.
bool openMedia();

} // namespace yb::test
