/*
 * Changes an object's plain, unsynchronised reference count, asserting before each retain or
 * release that it is still positive; autorelease itself leaves the count alone.
 */
#include "base/Ref.h"

#include "base/Assert.h"
#include "base/AutoreleasePool.h"

namespace yb {

Ref::~Ref() = default;

void Ref::retain()
{
    YB_ASSERT(m_referenceCount > 0, "retain of a released object");
    ++m_referenceCount;
}

void Ref::release()
{
    YB_ASSERT(m_referenceCount > 0, "release of a released object");
    // After the delete, no member may be touched.
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

} // namespace yb
