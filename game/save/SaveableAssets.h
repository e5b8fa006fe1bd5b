#pragma once
// Loads every saveable data asset of the build at start-up, so that each reads its save file
// before play begins, whether or not the first scene refers to it. An asset enabled here is
// the same shared instance a scene gets later; it does not load twice.

namespace volley {
class AssetStore;
}

namespace Talvik::SaveSystem {

/// Loads each asset under assets/data/ whose type is a Saveable, in name order. JSON objects
/// without a "type" are left to whoever loads them. A data file that is not valid JSON (a cut
/// one, say) and a saveable asset whose file is broken throw volley::DataError naming the file,
/// like any other broken data file. Then warns once when the data folder holds save files that
/// cannot be read with the current pass phrase (they are left alone). Returns how many assets
/// were loaded.
int LoadSaveableAssets(volley::AssetStore& store);

} // namespace Talvik::SaveSystem
