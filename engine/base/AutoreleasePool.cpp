#include "base/AutoreleasePool.h"

#include "base/EngineSlot.h"
#include "base/Ref.h"

#include <algorithm>

namespace yb {

AutoreleasePool& AutoreleasePool::current()
{
    if (AutoreleasePool* running = EngineSlot<AutoreleasePool>::get()) {
        return *running;
    }
    static AutoreleasePool standalone;
    return standalone;
}

void AutoreleasePool::add(Ref* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    // A destructor may autorelease further objects; they are released too.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace yb
