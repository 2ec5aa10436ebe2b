#include "support/TempDir.h"
#include "TestBackend.h"

namespace rankd::test {
namespace {

class SqliteBackend final : public TestBackend {
public:
    [[nodiscard]] const char* name() const override { return "SQLite"; }
    [[nodiscard]] std::optional<std::string> freshDatabase() override
    {
        // An empty path means that the scratch directory was not made; problem() holds the reason.
        if (m_root.path().empty()) {
            return std::nullopt;
        }
        // Counting before use makes the first name rankd-1.sqlite.
        return (m_root.path() / ("rankd-" + std::to_string(++m_made) + ".sqlite")).string();
    }
    [[nodiscard]] const std::string& problem() const override { return m_problem; }

private:
    yb::test::TempDir m_root;
    std::string m_problem = "cannot make a scratch directory";
    int m_made = 0;
};

} // namespace

TestBackend& sqliteBackend()
{
    static SqliteBackend backend;
    return backend;
}

} // namespace rankd::test
