#include "ServerAddresses.h"

#include "platform/RuntimeConfig.h"

#include <string_view>

// YB_RANKING_SERVER, YB_ATTRIBUTION_SERVER and YB_CONTENT_SERVER come from the
// build configuration (empty by default).

namespace {

std::string chosen(const std::string& option, std::string_view built)
{
    std::string base = option.empty() ? std::string(built) : option;
    // Endpoints are appended with their own leading slash.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

} // namespace

std::string ServerAddresses::ranking()
{
    return chosen(yb::RuntimeConfig::current().rankingServer, YB_RANKING_SERVER);
}

std::string ServerAddresses::attribution()
{
    return chosen(yb::RuntimeConfig::current().attributionServer, YB_ATTRIBUTION_SERVER);
}

std::string ServerAddresses::content()
{
    return chosen(yb::RuntimeConfig::current().contentServer, YB_CONTENT_SERVER);
}

std::string ServerAddresses::contentPicture(std::string_view path)
{
    const std::string server = content();
    return server.empty() ? std::string() : server + std::string(path);
}
