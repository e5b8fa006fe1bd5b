#pragma once
// DataAsset: a data object authored in a file under assets/data/, owned by the asset store and
// shared by Ref. Subclasses declare their fields in Describe.

#include "engine/scene/Object.h"

#include <string>

namespace volley {

class FieldVisitor;

class DataAsset : public Object {
public:
    ~DataAsset() override = default;

    /// The asset's name: its file name without folder and extension.
    const std::string& Name() const { return name; }
    std::string DisplayName() const override { return name; }

    virtual void Describe(FieldVisitor& visitor);
    /// Called once after its fields were loaded.
    virtual void OnLoaded() {}

private:
    friend class AssetStore;
    std::string name;
};

} // namespace volley
