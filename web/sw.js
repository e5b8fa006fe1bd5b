// Keeps one build of the game for offline play. BUILD and FILES (name: SHA-256) are filled in by
// web/site.py: BUILD is a hash of the files, so a new build gets a new cache, filled whole and
// checked file by file before this worker can take over (a site swapped during the download fails
// the install, which is tried again on the next visit). A page is served by one worker for its life, and each worker answers only from
// its own cache: a page never mixes two builds. The saves live in IndexedDB, which this leaves alone.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "volley-" + BUILD;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");

async function fetchBuild() {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.entries(FILES).map(async ([name, hash]) => {
        // "no-cache": the HTTP cache may answer only after the server says it is current.
        const response = await fetch(name, { cache: "no-cache" });
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        const body = await response.clone().arrayBuffer();
        if (hex(await crypto.subtle.digest("SHA-256", body)) !== hash) throw new Error(`${name} is not build ${BUILD}`);
        await cache.put(name, response);
    }));
}

self.addEventListener("install", (event) => {
    event.waitUntil(fetchBuild().catch(async (error) => {
        await caches.delete(CACHE);
        throw error;
    }));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith("volley-") && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== location.origin) return;
    const scope = new URL(self.registration.scope);
    let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
    if (name === "") name = "index.html";
    if (name === null || !(name in FILES)) return;
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((found) => found ?? fetch(event.request)));
});
