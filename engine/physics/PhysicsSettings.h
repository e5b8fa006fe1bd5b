#pragma once
// PhysicsSettings: the world settings authored in assets/physics.json.
//
//   {
//     "gravity": [0, -9.81, 0],                      // world units per second squared
//     "ignore": [["Neutral", "Neutral"], ...]        // layer pairs that never touch
//   }
//
// Both fields are optional; every layer pair not listed under "ignore" touches.

#include "engine/math/Vec3.h"
#include "engine/physics/CollisionMatrix.h"

#include <filesystem>

namespace volley {

class BuildSettings;

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    CollisionMatrix matrix;

    /// Reads `file`; a missing file gives the defaults. A malformed file, an unknown field or a
    /// layer name the build does not know throws DataError naming the file and the field.
    static PhysicsSettings Load(const std::filesystem::path& file, const BuildSettings& build);
};

} // namespace volley
