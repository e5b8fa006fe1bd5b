#pragma once
// Autoplayer: plays like a finger on the joystick. Each frame it looks at what a player sees
// (where the crowd, the neutral archers, pickups, enemies and thrown projectiles are on the
// field) and presses, drags or releases the pointer; it never touches game state.
//
// Its plan, in order: sidestep a thrown projectile that will land on the crowd; while the crowd
// is small and the enemies are far, fetch neutral archers and pickups; otherwise stand where the
// nearest enemy will walk into the falling arrows (they always fly along +z, a fixed range
// ahead) and shoot; with nothing to do, fetch or stand. A stop lasts a few seconds, since the
// archers only start after the stop delay.
//
// The interface it taps like a player, at the buttons' places on screen: the pre-game screen
// as soon as it shows, and the next-level or retry button a moment after the level ends.
// With the next-level taps off it waits on the win screen instead and logs (verbose) where the
// button is, so a test's finger can press it.
//
// Shopping (off unless asked, and then nothing else of the plan changes): at each win it opens
// the shop with the win screen's Shop button, buys the cheapest upgrade the coins pay for
// (ties: the first in the list; one purchase a win, none when nothing is affordable), closes
// the shop and presses Next level, a moment between each press.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace volley {
class Engine;
class SceneNode;
}
class UIManager;

class Autoplayer {
public:
    enum class SentKind { SK_Down, SK_Move, SK_Up };
    /// One primary-pointer event the autoplayer queued.
    struct Sent {
        SentKind kind;
        volley::Vec2 at;
    };

    /// Queues this frame's pointer events into the engine's input. Call before Engine::Frame.
    void Drive(volley::Engine& engine);
    /// From now on also appends every event it queues to `sent` (null: stops); for --record.
    void RecordInto(std::vector<Sent>* sent) { journal = sent; }
    /// Off: leaves the win screen's next-level button to someone else (--no-next-tap).
    void SetTapsNextLevel(bool bTaps) { bTapsNextLevel = bTaps; }
    /// On: shops at each win before the next level (--autoplay-shop).
    void SetShops(bool bShopping) { bShops = bShopping; }

private:
    std::optional<volley::Vec3> ChooseTarget(volley::Engine& engine, volley::Vec3 crowdCenter, bool& outShoot) const;
    void Press(volley::Engine& engine, volley::Vec2 direction);
    void Release(volley::Engine& engine);
    /// Taps the pre-game screen or an end-of-level button when one shows; true when the
    /// interface has the finger this frame.
    bool TapInterface(volley::Engine& engine);
    void Tap(volley::Engine& engine, volley::Vec2 at);
    /// The next press in the open shop: the cheapest affordable Buy, then Close.
    void TapInShop(volley::Engine& engine, const UIManager& ui);
    void Send(volley::Engine& engine, SentKind kind, volley::Vec2 at);

    // The nodes the choice looks at (enemy shots, enemies, neutral archers, pickups), in walk
    // order, kept while no node was added, removed, switched, renamed or moved to a layer.
    mutable std::vector<volley::SceneNode*> candidates;
    mutable uint64_t candidatesStructure = 0;
    mutable uint64_t candidatesIdentity = 0;

    bool bPressed = false;
    bool bStanding = false;
    mutable bool bDodging = false;
    int sceneBuildIndex = -1;
    double holdStillUntil = 0.0; // game time; keeps a stop long enough for the archers to shoot
    bool bTapHeld = false;       // a tap's down went out; its up follows next frame
    volley::Vec2 tapAt;
    double endShownAt = -1.0;    // unscaled time the end-of-level group appeared, or -1
    bool bTapsNextLevel = true;
    bool bToldNextLevel = false; // the untapped next-level button's place was logged
    bool bShops = false;
    enum class EShopStep { SS_None, SS_Opened, SS_Bought, SS_Closed };
    EShopStep shopStep = EShopStep::SS_None; // how far this win's visit to the shop went
    double shopStepAt = 0.0;                 // unscaled time of the last press in the shop
    std::vector<Sent>* journal = nullptr;
};
