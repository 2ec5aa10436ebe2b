#pragma once

namespace yb {

class Engine;

/// Where a process-wide object's accessor (Director::instance() and the
/// like) finds the running engine's one. Only the engine context fills it,
/// for as long as it runs; it is empty outside an engine, as in a module's
/// own tests, where each accessor answers a standalone object instead.
template <typename T> class EngineSlot {
public:
    /// The running engine's object, or null. Non-owning.
    [[nodiscard]] static T* get() { return s_object; }

private:
    friend class Engine;
    static inline T* s_object = nullptr;
};

} // namespace yb
