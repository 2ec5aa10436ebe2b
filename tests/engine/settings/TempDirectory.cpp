/*
 * Makes a uniquely named directory with mkdtemp, which fills in the pattern's X characters in
 * place, and deletes the tree again on destruction.
 */
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace yb::test {

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "yb-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary directory";
    }
    m_path = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error_code, a failed removal throws no filesystem_error out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

} // namespace yb::test
