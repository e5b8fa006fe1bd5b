/*
 * Builds layer masks from names by looking each up in the build settings and merging the resulting
 * bits.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Engine.h"
#include "engine/data/BuildSettings.h"

namespace volley {

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
    return FromNames(Engine::Current().Build(), names);
}

LayerMask LayerMask::FromNames(const BuildSettings& build, std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // A negative layer number becomes an empty mask in Of(), leaving the result unchanged.
    for (std::string_view name : names) mask = mask | Of(build.NameToLayer(name));
    return mask;
}

} // namespace volley
