#pragma once
// Loads every saveable data asset of the build at start-up, so that each reads its save file
// before play begins, whether or not the first scene refers to it. An asset enabled here is
// the same shared instance a scene gets later; it does not load twice.

namespace volley {
class AssetStore;
}

namespace Talvik::SaveSystem {

/// Loads each asset under assets/data/ whose type is a Saveable, in name order. Files that are
/// not JSON objects with a "type" are left to whoever loads them. A saveable asset whose file
/// is broken throws volley::DataError, like any other broken data file. Returns how many were
/// loaded.
int LoadSaveableAssets(volley::AssetStore& store);

} // namespace Talvik::SaveSystem
