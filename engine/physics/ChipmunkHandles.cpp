/*
 * Frees Chipmunk objects for the owning handles; only here are the library's full headers needed
 * for that.
 */
#include "physics/ChipmunkHandles.h"

#include <chipmunk/chipmunk.h>

namespace yb::chipmunk {

void SpaceDeleter::operator()(cpSpace* space) const
{
    cpSpaceFree(space);
}

void BodyDeleter::operator()(cpBody* body) const
{
    cpBodyFree(body);
}

void ShapeDeleter::operator()(cpShape* shape) const
{
    cpShapeFree(shape);
}

} // namespace yb::chipmunk
