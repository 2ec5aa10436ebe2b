/*
 * Holds the single process-wide configuration; a reference from current() shows whatever set()
 * stored last.
 */
#include "platform/RuntimeConfig.h"

namespace yb {
namespace {

RuntimeConfig& storage()
{
    static RuntimeConfig config;
    return config;
}

} // namespace

const RuntimeConfig& RuntimeConfig::current()
{
    return storage();
}

void RuntimeConfig::set(RuntimeConfig config)
{
    storage() = std::move(config);
}

} // namespace yb
