#include "BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/io/Vibration.h"
#include "engine/time/Time.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

// Some browsers (desktop Safari, iOS) have no vibration call; the game then just does not buzz.
EM_JS(void, VolleyVibrate, (int milliseconds), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

// SDL's Web Audio context, once the sound is open. Suspending it silences what is queued
// rather than letting it play out behind another tab.
EM_JS(void, VolleySetSoundRunning, (int bRunning), {
    const context = Module["SDL2"] && Module["SDL2"].audioContext;
    if (!context) return;
    const changing = bRunning ? context.resume() : context.suspend();
    if (changing && changing.catch) changing.catch(function () {});
});

// The Screen Wake Lock: asked for while a level is played, given back otherwise. The browser
// drops it by itself when the page is hidden. A lock that arrives after it stopped being wanted
// is given back at once; browsers without the call (or that refuse it) just let the screen dim.
EM_JS(void, VolleyKeepAwake, (int bAwake), {
    const lock = Module["wakeLock"] || (Module["wakeLock"] = { wanted: false, sentinel: null, asking: false });
    lock.wanted = !!bAwake;
    if (typeof navigator === "undefined" || !navigator.wakeLock) return;
    if (lock.wanted) {
        if (lock.sentinel || lock.asking) return;
        lock.asking = true;
        navigator.wakeLock.request("screen").then(function (sentinel) {
            lock.asking = false;
            if (!lock.wanted) { sentinel.release().catch(function () {}); return; }
            lock.sentinel = sentinel;
            sentinel.addEventListener("release", function () { if (lock.sentinel === sentinel) lock.sentinel = null; });
        }, function () { lock.asking = false; });
    } else if (lock.sentinel) {
        const sentinel = lock.sentinel;
        lock.sentinel = null;
        sentinel.release().catch(function () {});
    }
});

namespace {
// Which kind of press resumed the game and is still held. It outlives the pause, because the rest
// of that gesture arrives when the game is already running.
enum class Swallowed { S_None, S_Finger, S_Mouse };

bool bHidden = false;
bool bPausedByHiding = false; // a pause the player made stays the player's
bool bSoundStopped = false;
bool bKeptAwake = false;
Swallowed swallowed = Swallowed::S_None;
SDL_FingerID swallowedFinger = 0;

void LogAt(const char* what) {
    char text[120];
    std::snprintf(text, sizeof text, "%s at game time %.3f s", what, volley::Time::GameTime());
    volley::Log::Verbose(text);
}

// The early return leaves bPausedByHiding as it was: false for the player's own pause, still true
// when the hiding pause is merely repeated.
void PauseForHiding() {
    if (!volley::Engine::Exists() || volley::Time::Paused()) return;
    volley::Time::SetPaused(true);
    bPausedByHiding = true;
}

// Sound stays stopped after the page returns until Resume clears bPausedByHiding. With the
// player's own pause it stops only while the page is hidden.
void FollowSound() {
    const bool bStop = bHidden || bPausedByHiding;
    if (bStop == bSoundStopped) return;
    bSoundStopped = bStop;
    VolleySetSoundRunning(bStop ? 0 : 1);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden == bHidden) return EM_FALSE;
    // Stored before the engine check, so a page hidden early is still paused by a later
    // BeforeFrame.
    bHidden = event->hidden;
    if (!volley::Engine::Exists()) return EM_FALSE;
    if (bHidden) {
        PauseForHiding();
        LogAt(bPausedByHiding ? "page hidden: the game pauses" : "page hidden: the game was paused already");
    } else {
        LogAt(bPausedByHiding ? "page shown: the game waits for a touch" : "page shown");
    }
    FollowSound();
    return EM_FALSE;
}

// A level on screen, neither paused nor over, on a page the player sees.
void FollowWakeLock() {
    const bool bWanted = !bHidden && volley::Engine::Exists() && !volley::Time::Paused() && GameManager::instance &&
                         !GameManager::LevelOver();
    if (bWanted == bKeptAwake) return;
    bKeptAwake = bWanted;
    VolleyKeepAwake(bWanted ? 1 : 0);
    LogAt(bWanted ? "screen kept awake" : "screen may sleep");
}

void Resume() {
    volley::Time::SetPaused(false);
    bPausedByHiding = false;
    LogAt("the player resumed the game");
    FollowSound();
}
} // namespace

void BrowserPage::Install() {
    volley::Vibration::SetHook([](int milliseconds) { VolleyVibrate(milliseconds); });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // Opened in a background tab: paused from the first frame.
    EmscriptenVisibilityChangeEvent status{};
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) bHidden = status.hidden;
}

void BrowserPage::BeforeFrame() {
    if (bHidden) PauseForHiding();
    else if (bPausedByHiding && !volley::Time::Paused()) Resume(); // P or Escape
    FollowWakeLock();
}

bool BrowserPage::TakesEvent(const SDL_Event& event) {
    // While one press is being swallowed, no second one can count as the resuming press.
    const bool bResumes = bPausedByHiding && !bHidden && swallowed == Swallowed::S_None;
    switch (event.type) {
    case SDL_FINGERDOWN:
        if (!bResumes) return false;
        swallowed = Swallowed::S_Finger;
        swallowedFinger = event.tfinger.fingerId;
        Resume();
        return true;
    // Matching the finger's id lets other fingers reach the game while the resuming one is still
    // down.
    case SDL_FINGERMOTION: return swallowed == Swallowed::S_Finger && event.tfinger.fingerId == swallowedFinger;
    case SDL_FINGERUP:
        if (swallowed != Swallowed::S_Finger || event.tfinger.fingerId != swallowedFinger) return false;
        swallowed = Swallowed::S_None;
        return true;
    // The mouse presses SDL makes from touches are skipped by the loop anyway.
    case SDL_MOUSEBUTTONDOWN:
        if (!bResumes || event.button.which == SDL_TOUCH_MOUSEID) return false;
        swallowed = Swallowed::S_Mouse;
        Resume();
        return true;
    case SDL_MOUSEMOTION: return swallowed == Swallowed::S_Mouse && event.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONUP:
        if (swallowed != Swallowed::S_Mouse || event.button.which == SDL_TOUCH_MOUSEID) return false;
        swallowed = Swallowed::S_None;
        return true;
    default: return false;
    }
}

bool BrowserPage::WaitsForTouch() {
    return bPausedByHiding && !bHidden;
}
#else
bool BrowserPage::WaitsForTouch() {
    return false;
}
void BrowserPage::Install() {}
void BrowserPage::BeforeFrame() {}
bool BrowserPage::TakesEvent(const SDL_Event&) {
    return false;
}
#endif
