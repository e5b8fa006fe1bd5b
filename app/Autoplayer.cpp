#include "Autoplayer.h"

#include "game/core/ConstantContainer.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"
#include "game/crowd/PlayerPawn.h"
#include "game/enemies/HealthComponent.h"
#include "game/save/Resource.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRow.h"
#include "game/shop/Upgrades.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/data/BuildSettings.h"
#include "engine/io/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

namespace {
// How far the finger drags from where it pressed, in pixels; any length gives full speed.
constexpr float DRAG_PIXELS = 90.0f;
// The near field the crowd may walk on (world z), between the wall and the enemies' side.
constexpr float FIELD_NEAR_Z = -9.5f;
constexpr float FIELD_FAR_Z = 10.0f;
constexpr float FIELD_HALF_WIDTH = 10.0f; // about what the portrait view shows by the wall
// How far an enemy walks while an arrow is in the air, roughly.
// Stop delay, attack clip and flight: the first arrows land about three seconds after a stop.
constexpr float LEAD = 4.5f;
constexpr int RECRUIT_UNTIL = 10;
constexpr float RECRUIT_WHILE_ENEMY_BEYOND_Z = 16.0f;
// Shortest stop: the stop delay, then a few volleys.
constexpr double STAND_SECONDS = 3.0;
// How long a player looks at the end-of-level screen before pressing its button, unscaled seconds.
constexpr double END_SCREEN_SECONDS = 2.0;
// Between two presses in the shop, and from closing it to Next level, unscaled seconds.
constexpr double SHOP_STEP_SECONDS = 0.5;
// Pickups keep their template's name; their spawner's holder node is named alike but is no pickup.
constexpr std::string_view PICKUP_NAME = "PowerUpPickup";

// The active nodes of the loaded scene, in pre-order: what the screen can show.
template <class Visit>
void ForEachActive(volley::Engine& engine, Visit&& visit) {
    const volley::Scene* scene = &engine.ActiveScene();
    engine.ForEachActiveNode([&](SceneNode& node) {
        if (node.OwnerScene() == scene && node.ActiveInHierarchy()) visit(node);
        return true;
    });
}

bool OnField(Vec3 p) {
    return p.z > FIELD_NEAR_Z && p.z < FIELD_FAR_Z && std::fabs(p.x) < FIELD_HALF_WIDTH;
}
} // namespace

void Autoplayer::Send(volley::Engine& engine, SentKind kind, Vec2 at) {
    volley::Input& input = engine.GetInput();
    switch (kind) {
    case SentKind::SK_Down: input.QueuePointerDown(at); break;
    case SentKind::SK_Move: input.QueuePointerMove(at); break;
    case SentKind::SK_Up: input.QueuePointerUp(at); break;
    }
    if (journal) journal->push_back({kind, at});
}

void Autoplayer::Press(volley::Engine& engine, Vec2 direction) {
    volley::Input& input = engine.GetInput();
    auto* joystick = Talvik::InputSystem::JoystickMovement::Instance.UnsafeGet();
    if (!joystick) return;
    // Press where the joystick rests, like a thumb, then drag towards the wanted direction.
    Vec2 rest{static_cast<float>(input.ScreenWidth()) * 0.5f, static_cast<float>(input.ScreenHeight()) * 0.15f};
    if (joystick->outerJoystick) {
        const Vec3 ring = joystick->outerJoystick->Position();
        rest = Vec2{ring.x, ring.y};
    }
    if (!bPressed) {
        Send(engine, SentKind::SK_Down, rest);
        bPressed = true;
        return; // the drag comes next frame, as a finger would
    }
    Send(engine, SentKind::SK_Move, rest + direction * DRAG_PIXELS);
}

void Autoplayer::Release(volley::Engine& engine) {
    if (!bPressed) return;
    Send(engine, SentKind::SK_Up, engine.GetInput().PointerPosition());
    bPressed = false;
}

void Autoplayer::Tap(volley::Engine& engine, Vec2 at) {
    Release(engine);
    Send(engine, SentKind::SK_Down, at);
    bTapHeld = true;
    tapAt = at;
}

bool Autoplayer::TapInterface(volley::Engine& engine) {
    if (bTapHeld) {
        Send(engine, SentKind::SK_Up, tapAt);
        bTapHeld = false;
        return true;
    }
    const UIManager* ui = UIManager::instance.UnsafeGet();
    if (!ui) return false;
    auto centre = [](const volley::Button& button) {
        const volley::Rect rect = button.GetComponent<volley::RectTransform>()->ScreenRect();
        return rect.Center();
    };
    if (ui->preGameParent && ui->preGameParent->ActiveInHierarchy()) {
        const volley::Button* start = ui->startButtonSmall.UnsafeGet();
        if (start && start->Node().ActiveInHierarchy()) Tap(engine, centre(*start));
        else Tap(engine, Vec2{engine.GetInput().ScreenWidth() * 0.5f, engine.GetInput().ScreenHeight() * 0.5f});
        return true;
    }
    if (bShops && ui->StoreOpen()) {
        Release(engine);
        if (volley::Time::UnscaledTime() - shopStepAt >= SHOP_STEP_SECONDS) TapInShop(engine, *ui);
        return true;
    }
    const volley::Button* button = nullptr;
    bool bNextLevel = false;
    if (ui->winGameParent && ui->winGameParent->ActiveInHierarchy()) {
        button = ui->nexLevelButton.UnsafeGet();
        bNextLevel = true;
    } else if (ui->loseGameParent && ui->loseGameParent->ActiveInHierarchy()) {
        button = ui->loseLevelButton.UnsafeGet();
    }
    if (!button) {
        endShownAt = -1.0;
        bToldNextLevel = false;
        shopStep = EShopStep::SS_None;
        return false;
    }
    Release(engine);
    const double now = volley::Time::UnscaledTime();
    if (endShownAt < 0.0) endShownAt = now;
    if (now - endShownAt < END_SCREEN_SECONDS || !button->Interactable() || !button->Node().ActiveInHierarchy())
        return true;
    if (bNextLevel && !bTapsNextLevel) {
        // Told once, when it would have tapped: by then the screen has settled.
        if (!bToldNextLevel) {
            const volley::Rect rect = button->GetComponent<volley::RectTransform>()->ScreenRect();
            char text[160];
            std::snprintf(text, sizeof text, "next-level button at x %.1f y %.1f (from the bottom left) width %.1f height %.1f of %d x %d pixels",
                          static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.width),
                          static_cast<double>(rect.height), engine.GetInput().ScreenWidth(), engine.GetInput().ScreenHeight());
            volley::Log::Verbose(text);
            bToldNextLevel = true;
        }
        return true;
    }
    if (bNextLevel && bShops) {
        const volley::Button* shop = ui->winShopButton.UnsafeGet();
        if (shopStep == EShopStep::SS_None && shop && shop->Interactable() && shop->Node().ActiveInHierarchy()) {
            Tap(engine, centre(*shop));
            shopStep = EShopStep::SS_Opened;
            shopStepAt = now;
            return true;
        }
        if (now - shopStepAt < SHOP_STEP_SECONDS) return true;
    }
    Tap(engine, centre(*button));
    return true;
}

void Autoplayer::TapInShop(volley::Engine& engine, const UIManager& ui) {
    auto centre = [](const volley::Button& button) {
        return button.GetComponent<volley::RectTransform>()->ScreenRect().Center();
    };
    const ShopPanel* shop = ui.storeParent ? ui.storeParent->GetComponent<ShopPanel>() : nullptr;
    shopStepAt = volley::Time::UnscaledTime();
    if (shop && shopStep == EShopStep::SS_Opened) {
        shopStep = EShopStep::SS_Bought;
        // The cheapest the coins pay for, as the rows show them; the first of equal prices.
        const volley::Button* cheapest = nullptr;
        int lowest = 0;
        const int coins = shop->coins ? shop->coins->Amount() : 0;
        for (size_t i = 0; i < shop->Rows().size() && shop->upgrades; ++i) {
            const std::optional<int> price = shop->upgrades->NextPrice(i);
            const ShopRow* row = shop->Rows()[i].UnsafeGet();
            if (!price || *price > coins || !row || !row->buyButton) continue;
            if (!cheapest || *price < lowest) {
                cheapest = row->buyButton.UnsafeGet();
                lowest = *price;
            }
        }
        if (cheapest) {
            Tap(engine, centre(*cheapest));
            return;
        }
    }
    shopStep = EShopStep::SS_Closed;
    if (const volley::Button* close = ui.storeCloseButton.UnsafeGet()) Tap(engine, centre(*close));
}

std::optional<Vec3> Autoplayer::ChooseTarget(volley::Engine& engine, Vec3 crowdCenter, bool& outShoot) const {
    const volley::BuildSettings& build = engine.Build();
    const int neutral = build.NameToLayer(ConstantContainer::LayerNames::NEUTRAL_CHARACTER);
    const int enemyPawn = build.NameToLayer(ConstantContainer::LayerNames::ENEMY_PAWN);
    const int enemyShot = build.NameToLayer(ConstantContainer::LayerNames::ENEMY_PROJECTILE);
    CrowdController* crowd = engine.FindFirst<CrowdController>();
    // Arrows always fly along +z and land this far ahead of the crowd.
    const float reach = crowd ? crowd->CrowdAttackRange() : 12.0f;

    if (candidatesStructure != SceneNode::StructureVersion() || candidatesIdentity != SceneNode::IdentityVersion()) {
        candidates.clear();
        ForEachActive(engine, [&](SceneNode& node) {
            const int layer = node.Layer();
            if (layer == enemyShot || layer == enemyPawn || layer == neutral || node.Name() == PICKUP_NAME)
                candidates.push_back(&node);
        });
        candidatesStructure = SceneNode::StructureVersion();
        candidatesIdentity = SceneNode::IdentityVersion();
    }

    // The crowd stands no nearer the wall than its field lets it, and fetches only what it can
    // walk up to: a grey archer a side of the screen hides is not worth pushing against it.
    PlayerPawn* leader = engine.FindFirst<PlayerPawn>();
    float nearZ = FIELD_NEAR_Z;
    if (leader) nearZ = std::max(nearZ, leader->ClampToField(Vec3{crowdCenter.x, 0.0f, FIELD_NEAR_Z - 100.0f}).z);
    const auto reachable = [&](Vec3 p) {
        if (!OnField(p)) return false;
        return !leader || Vec3::Distance(leader->ClampToField(Vec3{p.x, 0.0f, p.z}), Vec3{p.x, 0.0f, p.z}) < 0.8f;
    };

    std::optional<Vec3> danger, fetch, urgent;
    float fetchDistance = std::numeric_limits<float>::max();
    float urgentZ = std::numeric_limits<float>::max();
    for (SceneNode* candidate : candidates) {
        SceneNode& node = *candidate;
        const Vec3 p = node.Position();
        const volley::Rigidbody* body = node.Layer() == enemyShot ? node.GetComponent<volley::Rigidbody>() : nullptr;
        if (body) {
            // Still falling and coming down near the crowd.
            const Vec3 v = body->Velocity();
            const Vec3 flat{p.x - crowdCenter.x, 0.0f, p.z - crowdCenter.z};
            if (flat.Length() < 5.0f && v.y < 0.0f) danger = p;
        } else if (node.Layer() == enemyPawn && node.Parent() != nullptr) {
            // An enemy that is falling over is no longer a threat.
            const HealthComponent* health = node.GetComponent<HealthComponent>();
            if (health && !health->IsAlive()) continue;
            // Only enemies that the arrows can still meet: the crowd must stand reach + lead behind.
            if (p.z - reach - 0.5f * LEAD < nearZ) continue;
            if (p.z < urgentZ) {
                urgentZ = p.z;
                urgent = p;
            }
        } else if (node.Layer() == neutral && node.Parent() == nullptr && reachable(p)) {
            const float d = Vec3::Distance(p, crowdCenter);
            if (d < fetchDistance) {
                fetchDistance = d;
                fetch = p;
            }
        } else if (node.Name() == PICKUP_NAME && reachable(p)) {
            const float d = Vec3::Distance(p, crowdCenter) * 0.7f; // worth a detour
            if (d < fetchDistance) {
                fetchDistance = d;
                fetch = p;
            }
        }
    }
    outShoot = false;
    bDodging = danger.has_value();
    if (danger) {
        // Step sideways, away from where it falls, towards the middle of the field.
        const float side = danger->x > crowdCenter.x ? -1.0f : 1.0f;
        const float toward = std::fabs(crowdCenter.x + side * 3.0f) < FIELD_HALF_WIDTH ? side : -side;
        return crowdCenter + Vec3{toward * 4.0f, 0.0f, -1.0f};
    }
    // A small crowd grows first while the nearest enemy is still far off.
    const bool wantRecruits = crowd && crowd->GetCrowdSize() < RECRUIT_UNTIL && crowd->CanEnrollToCrowd();
    if (fetch && wantRecruits && (!urgent || urgent->z > RECRUIT_WHILE_ENEMY_BEYOND_Z)) return fetch;
    if (urgent) {
        // Stand where its path meets the falling arrows, by the time they fall.
        Vec3 spot{urgent->x, 0.0f, std::clamp(urgent->z - reach - LEAD, nearZ, FIELD_FAR_Z)};
        // A path by a side of the screen is met from the nearest place the crowd may stand; its
        // arrows fall over a width of the crowd.
        if (leader) spot = leader->ClampToField(spot);
        const float ahead = urgent->z - crowdCenter.z;
        const bool lined = std::fabs(spot.x - crowdCenter.x) < 1.5f && ahead > reach - 1.5f && ahead < reach + LEAD + 3.0f;
        if (lined) {
            outShoot = true;
            return std::nullopt;
        }
        return spot;
    }
    if (fetch && (!crowd || crowd->CanEnrollToCrowd())) return fetch;
    outShoot = true;
    return std::nullopt;
}

void Autoplayer::Drive(volley::Engine& engine) {
    // A scene that has run no frame yet is a new level, also the same one again after a loss:
    // lift the finger and forget the old plan, or the retry would start mid-stand.
    const volley::Scene& scene = engine.ActiveScene();
    if (scene.BuildIndex() != sceneBuildIndex || scene.StartFrame() == volley::Time::FrameCount()) {
        sceneBuildIndex = scene.BuildIndex();
        Release(engine);
        bStanding = false;
        holdStillUntil = 0.0;
    }
    if (TapInterface(engine)) return;
    CrowdController* crowd = engine.FindFirst<CrowdController>();
    if (!crowd || !crowd->Crowd() || crowd->Crowd()->ChildCount() == 0) {
        Release(engine);
        return;
    }
    const volley::Box3& bounds = crowd->CrowdBounds();
    const Vec3 center = bounds.size.SqrMagnitude() > 0.0f ? bounds.center : crowd->Crowd()->Child(0).Position();
    bool shoot = false;
    const std::optional<Vec3> target = ChooseTarget(engine, center, shoot);
    const double now = volley::Time::GameTime();
    const bool dodging = target && !shoot && bDodging;
    // Once stopped, stay a while: the archers only start after the stop delay, then need volleys.
    if (!dodging && bStanding && now < holdStillUntil) {
        Release(engine);
        return;
    }
    Vec3 toward = target ? *target - center : Vec3{};
    // A spot off the field (behind the wall, past a side of the screen) is reached when the
    // leader stands at the field's edge nearest to it, as a player sees the crowd stop there.
    if (target && !shoot) {
        if (PlayerPawn* leader = engine.FindFirst<PlayerPawn>()) {
            const Vec3 kept = leader->ClampToField(*target);
            if (!Vec3::ExactlyEquals(kept, *target)) toward = kept - leader->Node().Position();
        }
    }
    toward.y = 0.0f;
    if (shoot || !target || toward.Length() < 0.6f) {
        Release(engine);
        if (!bStanding) {
            bStanding = true;
            holdStillUntil = now + STAND_SECONDS;
        }
        return;
    }
    bStanding = false;
    toward = toward.Normalized();
    // The joystick is camera-relative; the level cameras look along +z, so screen up is +z.
    Press(engine, Vec2{toward.x, toward.z});
}
