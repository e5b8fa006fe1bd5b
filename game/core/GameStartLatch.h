#pragma once
// GameStartLatch: holds back a part of the fight (the waves, the neutral archers, the pickups)
// until the player's first press on the pre-game screen, which raises OnGameStart. A player who
// reads the pre-game screen first must not lose under it. Without the wait (scenes built in
// code, demonstrations) the start runs at once. The latch is a member of the component it
// holds back, so a level left before the press takes its handler with it.

#include "game/core/EventManager.h"

#include <functional>
#include <utility>

class GameStartLatch {
public:
    GameStartLatch() = default;
    GameStartLatch(const GameStartLatch&) = delete;
    GameStartLatch& operator=(const GameStartLatch&) = delete;
    ~GameStartLatch() { Disarm(); }

    /// Runs `start` now when `wait` is false, else once, at the next OnGameStart.
    void Arm(bool wait, std::function<void()> start) {
        Disarm();
        if (!wait) {
            start();
            return;
        }
        pending = std::move(start);
        token = EventManager::OnGameStart.Add([this] {
            Disarm(); // before the start, which may raise events of its own
            std::function<void()> run = std::move(pending);
            pending = nullptr;
            if (run) run();
        });
        bArmed = true;
    }

    /// Drops a start that has not run yet.
    void Disarm() {
        if (!bArmed) return;
        EventManager::OnGameStart.Remove(token);
        bArmed = false;
    }

    bool Waiting() const { return bArmed; }

private:
    std::function<void()> pending;
    volley::SignalToken token;
    bool bArmed = false;
};
