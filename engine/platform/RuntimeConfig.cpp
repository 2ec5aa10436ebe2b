#include "platform/RuntimeConfig.h"

#include "base/EngineSlot.h"

namespace yb {

const RuntimeConfig& RuntimeConfig::current()
{
    if (const RuntimeConfig* running = EngineSlot<RuntimeConfig>::get()) {
        return *running;
    }
    static const RuntimeConfig defaults;
    return defaults;
}

} // namespace yb
