#pragma once
// Material: how a renderer colours its mesh. Flat-shaded, so a colour is all there is.

#include "engine/data/DataAsset.h"
#include "engine/math/Color.h"

namespace volley {

class Material : public DataAsset {
public:
    void Describe(FieldVisitor& visitor) override;

    Color color = Color::White();
};

} // namespace volley
