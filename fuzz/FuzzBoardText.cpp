// The saved board's text, as a foreign or damaged store may hold it.
#include "BoardText.h"
#include "base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto records = BoardText::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!records) {
        return 0;
    }
    // Whatever was read is written back as a text that reads the same.
    const auto again = BoardText::parse(BoardText::format(*records));
    if (!again || *again != *records) {
        std::abort();
    }
    return 0;
}
