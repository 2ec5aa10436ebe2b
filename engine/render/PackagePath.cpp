/*
 * Places a name found in a data file beside that file, working on path text without asking the
 * disk.
 */
#include "render/PackagePath.h"

#include <algorithm>
#include <filesystem>

namespace yb {

std::optional<std::string> siblingPackageFile(std::string_view baseFile, std::string_view name)
{
    const std::filesystem::path relative(name);
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
        return std::nullopt;
    }
    // For example, "ui/atlas.plist" and "page.png" give "ui/page.png".
    return (std::filesystem::path(baseFile).parent_path() / relative).generic_string();
}

} // namespace yb
