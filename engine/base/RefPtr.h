/*
 * Ties one reference of an object to the lifetime of a handle: copies retain, moves transfer, and
 * the destructor releases.
 */
#pragma once

#include <utility>

namespace yb {

/// A retaining handle to a Ref-counted object: holds one reference for as
/// long as it points at the object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own: a new object goes from 1 to 2, and the creator must still give
    // up the first.
    RefPtr(T* object) : m_object(object) { retain(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { retain(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : m_object(other.get()) { retain(); }
    ~RefPtr() { releaseHeld(); }

    // The by-value parameter already holds the new object, and its destructor releases the old one
    // after the swap, so self-assignment cannot drop the last reference.
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    [[nodiscard]] T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_object == b; }

private:
    void retain()
    {
        if (m_object) {
            m_object->retain();
        }
    }
    void releaseHeld()
    {
        if (m_object) {
            // Emptied before the release, so a destructor that reaches back to this handle finds
            // null.
            std::exchange(m_object, nullptr)->release();
        }
    }

    T* m_object = nullptr;
};

} // namespace yb
