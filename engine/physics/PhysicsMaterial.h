#pragma once

namespace yb {

/// Surface and mass properties shared by every shape of a body.
struct PhysicsMaterial {
    /// Mass per unit of area (a segment's area is its length times its width).
    float density = 1;
    /// 1 keeps the full speed along the normal of a bounce, 0 stops it. The
    /// restitutions of the two bodies multiply.
    float restitution = 0;
    /// Coulomb friction; the frictions of the two bodies multiply.
    float friction = 0.5f;
};

} // namespace yb
