// Linked before the game's code (--pre-js): the data folder (preferences, saves, the pass
// phrase) lives in the browser's IndexedDB, so it survives a reload and a closed tab. It is read
// in before main runs; app/BrowserStorage.cpp asks for a copy back after each committed file.
(function () {
    "use strict";
    // DefaultDataDirectory() under emscripten's HOME.
    const DATA = "/home/web_user/.local/share/volley";
    let mounted = false;
    let busy = false;
    let again = false;
    let idle = [];

    // One copy at a time: writes made during one are taken by the next.
    function store() {
        if (!mounted) return;
        if (busy) {
            again = true;
            return;
        }
        busy = true;
        FS.syncfs(false, function (error) {
            busy = false;
            if (error) err("volley: cannot keep the saves in this browser's storage (" + error + ")");
            if (again) {
                again = false;
                store();
                return;
            }
            const waiting = idle;
            idle = [];
            waiting.forEach(function (done) { done(); });
        });
    }

    Module["volleyStoreData"] = store;
    // Resolves once every committed file is in the browser's storage (for tests before a reload).
    Module["volleyDataStored"] = function () {
        return new Promise(function (done) {
            if (busy) idle.push(done);
            else done();
        });
    };

    Module["preRun"] = [].concat(Module["preRun"] || []);
    Module["preRun"].push(function () {
        try {
            FS.mkdirTree(DATA);
            FS.mount(IDBFS, {}, DATA);
        } catch (error) {
            err("volley: no persistent storage in this browser (" + error + "); saves last until the page closes");
            return;
        }
        mounted = true;
        addRunDependency("volley-data");
        FS.syncfs(true, function (error) {
            if (error) {
                // Storing now would replace what could not be read: this run keeps its saves in memory.
                mounted = false;
                err("volley: cannot read the saves in this browser's storage (" + error + "); they are kept, and this run's saves last until the page closes");
            }
            removeRunDependency("volley-data");
        });
    });
})();
