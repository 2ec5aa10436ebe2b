#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yb {

/// The package name of `name`, a file named inside the package file
/// `baseFile` (an atlas's page, a font's page), taken relative to the folder
/// of `baseFile`. Nothing for an empty or absolute name or one that climbs
/// out with "..": data files may only point at their neighbours.
[[nodiscard]] std::optional<std::string> siblingPackageFile(std::string_view baseFile, std::string_view name);

} // namespace yb
