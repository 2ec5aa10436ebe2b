// The social profile JSON that the host's login answer carries.
#include "MyFaceBookData.h"
#include "base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MyFaceBookData profile;
    profile.setFBData(std::string(reinterpret_cast<const char*>(data), size));
    // Whatever was read is a copy the caller may keep.
    static_cast<void>(profile.getName().size() + profile.getUserID().size() + profile.getPicture().size());
    return 0;
}
