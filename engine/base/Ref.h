#pragma once

#include "base/WeakHandle.h"

#include <cstdint>

namespace yb {

/// Intrusive reference count for scene-tree objects.
///
/// An object starts with one reference, owned by whoever created it. The
/// usual create functions hand that reference to the AutoreleasePool, which
/// drops it at the end of the frame; a parent's child list or a RefPtr keeps
/// the object alive past that point.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object deletes itself when none is left.
    void release();
    /// Hands one reference to the current frame's pool. Returns this.
    Ref* autorelease();

    [[nodiscard]] std::uint32_t referenceCount() const { return m_referenceCount; }
    /// A handle that expires when this object is deleted: what a callback that
    /// may come late keeps beside its pointer and tests before using it.
    [[nodiscard]] WeakHandle weakHandle() const { return m_lifetime.handle(); }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    std::uint32_t m_referenceCount = 1;
    Lifetime m_lifetime;
};

} // namespace yb
