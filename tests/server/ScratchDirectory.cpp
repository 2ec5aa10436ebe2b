/*
 * Creates a uniquely named directory on construction and deletes its whole tree on destruction;
 * the path stays empty if creation failed.
 */
#include "ScratchDirectory.h"

#include <cstdlib>
#include <string>

namespace rankd::test {

ScratchDirectory::ScratchDirectory()
{
    // mkdtemp overwrites the six X in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "rankd-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
        m_path = pattern;
    }
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code error;
    if (!m_path.empty()) {
        std::filesystem::remove_all(m_path, error);
    }
}

} // namespace rankd::test
