#pragma once
// BrowserPage: what the web page adds to the window's loop. The game's buzzes go to the
// browser's vibration call, and a hidden page (another tab, another app, a locked phone) pauses
// the game and stops its sound. The game stays paused on return, so nothing happens before the
// player is looking again: the first touch or click resumes it and goes no further (P and
// Escape resume it too). While a level is played (not paused, not over, the page in view) the
// screen is kept awake. Natively all of this does nothing.

#include <SDL.h>

class BrowserPage {
public:
    /// In the browser build: routes vibration to navigator.vibrate and listens for the page's
    /// visibility. Call once the engine exists.
    static void Install();
    /// Call at the start of each window frame: keeps a hidden page's game paused (a scene switch
    /// resumes the game), notices when the player resumed it with a key, and asks for or gives
    /// back the screen's wake lock.
    static void BeforeFrame();
    /// True when `event` is the press that resumes a hidden page's pause, or that press's
    /// motion or release: the game must not see it.
    static bool TakesEvent(const SDL_Event& event);
    /// Whether the game waits, paused, for the touch that follows the page's return.
    static bool WaitsForTouch();
};
