#pragma once

#include <memory>

namespace yb {

class Lifetime;

/// A weak handle to an object's life, kept by callbacks that may run after
/// the object is gone (an answer from the host or the network, a queued
/// task): they test it before touching the object. Copyable and cheap; it may
/// outlive its object and be tested on any thread.
class WeakHandle {
public:
    /// A handle to no object: expired from the start.
    WeakHandle() = default;

    /// The object this handle was made from is destroyed (or there was none).
    [[nodiscard]] bool expired() const { return m_life.expired(); }

private:
    friend class Lifetime;
    explicit WeakHandle(std::weak_ptr<const void> life)
        : m_life(std::move(life))
    {
    }

    std::weak_ptr<const void> m_life;
};

/// The life of the object that holds it as a member: it ends when the member
/// is destroyed, and every handle made from it expires then. A copied or
/// moved object starts a life of its own, so a copy's handles never speak for
/// the original. Every Ref has one (Ref::weakHandle()); other objects that
/// late callbacks reach hold one themselves.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) { }
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    /// A handle that expires when this life ends. Made on the thread that owns
    /// the object (the first one allocates the shared mark).
    [[nodiscard]] WeakHandle handle() const
    {
        if (!m_mark) {
            m_mark = std::make_shared<char>();
        }
        return WeakHandle(m_mark);
    }

private:
    /// Made by the first handle(), so an object no callback asks about costs
    /// no allocation. Only its expiry matters; the value is never read.
    mutable std::shared_ptr<const void> m_mark;
};

} // namespace yb
