#pragma once
// Material: how a renderer colours its mesh. Flat-shaded, so a colour is all there is.

#include "engine/data/DataAsset.h"
#include "engine/math/Color.h"

namespace volley {

class Material : public DataAsset {
public:
    void Describe(FieldVisitor& visitor) override;
    /// Takes every field of `other`; keep it in step with Describe.
    void CopyPropertiesFrom(const Material& other) { color = other.color; }

    Color color = Color::White();
};

} // namespace volley
