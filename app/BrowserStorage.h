#pragma once
// BrowserStorage: on the web, keeps the data folder in the page's persistent storage.

class BrowserStorage {
public:
    /// In the browser build, copies the data folder to the browser's storage after each file the
    /// game commits (web/storage.js mounts and reads it before main). Natively it does nothing.
    static void Install();
};
