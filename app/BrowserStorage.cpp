#include "BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include "engine/io/AtomicFile.h"

#include <emscripten.h>

// Defined by web/storage.js; a page without it keeps the saves in memory only.
EM_JS(void, VolleyStoreDataFolder, (), {
    if (Module["volleyStoreData"]) Module["volleyStoreData"]();
});

void BrowserStorage::Install() {
    volley::AtomicFile::SetCommitListener([](const std::filesystem::path&) { VolleyStoreDataFolder(); });
}
#else
void BrowserStorage::Install() {}
#endif
