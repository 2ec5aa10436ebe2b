#pragma once

#include <vector>

namespace yb {

class Ref;

/// Holds the references handed over by Ref::autorelease until drain(), which
/// the scene driver calls once at the end of every frame.
class AutoreleasePool {
public:
    /// The running engine's pool, which its director drains; outside an
    /// engine, a standalone one.
    static AutoreleasePool& current();

    void add(Ref* object);
    /// Releases every object added so far, including any added while draining.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace yb
