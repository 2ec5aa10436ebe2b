#pragma once

#include "Args.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb::assetgen {

enum class EntryKind { Picture, Atlas, Frame, Font, Sound, Data };

/// One line of the asset manifest (res/assets.txt describes the syntax).
struct ManifestEntry {
    EntryKind kind = EntryKind::Data;
    /// Path in the res tree; for a frame, the frame name.
    std::string name;
    /// Frames: the plist of their atlas. Atlases: their page PNG.
    std::string atlas;
    int width = 0;
    int height = 0;
    /// Painter of a picture or frame, recipe of a sound; empty otherwise.
    std::string painter;
    Args args;
    int line = 0;
};

/// The list of every file and atlas frame of the package, with the sizes the
/// screens rely on. Read by the generator and by the asset tests.
class Manifest {
public:
    /// Parses manifest text; on a syntax error returns nullopt and sets error
    /// to "line N: ...".
    [[nodiscard]] static std::optional<Manifest> parse(std::string_view text, std::string& error);
    /// Reads and parses a file; logs one "manifest: ..." line on failure.
    [[nodiscard]] static std::optional<Manifest> load(const std::filesystem::path& file);

    const std::vector<ManifestEntry>& entries() const { return m_entries; }
    std::vector<const ManifestEntry*> ofKind(EntryKind kind) const;
    /// Frames of one atlas, in manifest order.
    std::vector<const ManifestEntry*> framesOf(const std::string& plist) const;
    /// The picture or frame with this name, or null.
    const ManifestEntry* findImage(const std::string& name) const;

private:
    std::vector<ManifestEntry> m_entries;
};

} // namespace yb::assetgen
