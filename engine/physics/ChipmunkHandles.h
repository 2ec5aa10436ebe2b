#pragma once

#include <memory>

// Chipmunk's own typedefs name these structs; declaring them keeps its
// headers out of ours.
struct cpSpace;
struct cpBody;
struct cpShape;

namespace yb::chipmunk {

// Owning handles for the Chipmunk objects the physics module allocates. A
// body or shape must be out of its space before its handle frees it.

struct SpaceDeleter {
    void operator()(cpSpace* space) const;
};
struct BodyDeleter {
    void operator()(cpBody* body) const;
};
struct ShapeDeleter {
    void operator()(cpShape* shape) const;
};

using SpaceHandle = std::unique_ptr<cpSpace, SpaceDeleter>;
using BodyHandle = std::unique_ptr<cpBody, BodyDeleter>;
using ShapeHandle = std::unique_ptr<cpShape, ShapeDeleter>;

} // namespace yb::chipmunk
