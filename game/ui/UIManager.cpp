#include "game/ui/UIManager.h"

#include "game/core/EventManager.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneSystem.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

// The interface hierarchy under gameCanvas, in the order ReferenceSetter assigns it. A path
// such as 2/1/0 is child 2 of gameCanvas, then its child 1, then that one's child 0.
//
//   0 logo canvas            1 loading canvas           2 in-game canvas
//   3 settings panel (last, so it covers the whole interface while open; optional: without
//     it the settings button does nothing)
//   2/0 non-restricted: 0 backgrounds (0 win, 1 lose, 2 level end, 3 store, 4 unlocked item,
//       5 banner), 1 top buttons (0 store open, 1 store close, 2 restart, 3 skip level,
//       4 settings tab with its button at 1), 2 total coins (text at 1)
//   2/1 restricted: 0 pre-game (0 full-screen start, 1 small start, 2 tutorial), 1 in-game
//       (0 progress, 1 health bar), 2 end game (0 win with next button at 1, 1 lose with
//       lose button at 1, 2 with unlocked item at 0), 3 store, 4 tutorial,
//       5 level number (text at 0/1)
//   Not located by index: the win group's ShopButton, found by name (optional).

namespace {
// Every path ReferenceSetter locates, and the component it needs there, for the check at load.
struct LocatedPath {
    const char* path;
    const char* what; // "button", "text label" or null for the node alone
};
constexpr LocatedPath LOCATED_PATHS[] = {
    {"0", nullptr},
    {"1", nullptr},
    {"2", nullptr},
    {"2/1", nullptr},
    {"2/1/0", nullptr},
    {"2/1/0/0", "button"},
    {"2/1/0/1", "button"},
    {"2/1/0/2", nullptr},
    {"2/1/1", nullptr},
    {"2/1/1/0", nullptr},
    {"2/1/1/1", nullptr},
    {"2/1/2", nullptr},
    {"2/1/2/0", nullptr},
    {"2/1/2/0/1", "button"},
    {"2/1/2/1", nullptr},
    {"2/1/2/1/1", "button"},
    {"2/1/2/2/0", nullptr},
    {"2/1/5/0/1", "text label"},
    {"2/0", nullptr},
    {"2/1/3", nullptr},
    {"2/1/4", nullptr},
    {"2/0/0/0", nullptr},
    {"2/0/0/1", nullptr},
    {"2/0/0/2", nullptr},
    {"2/0/0/3", nullptr},
    {"2/0/0/4", nullptr},
    {"2/0/0/5", nullptr},
    {"2/0/1/4", nullptr},
    {"2/0/2", nullptr},
    {"2/0/2/1", "text label"},
    {"2/0/1/0", "button"},
    {"2/0/1/1", "button"},
    {"2/0/1/2", "button"},
    {"2/0/1/3", "button"},
    {"2/0/1/4/1", "button"},
};
} // namespace

void UIManager::Describe(FieldVisitor& v) {
    v.Field("gameCanvas", gameCanvas, Required);
    v.Field("innerJoystick", innerJoystick);
    v.Field("outerJoystick", outerJoystick);
    v.Field("loseUISpotlightImg", loseUISpotlightImg);
}

void UIManager::OnCreate() {
    if (instance && instance != this) {
        bDuplicate = true;
        Engine::Current().Destroy(Node());
        return;
    }
    instance = this;
    EventSetter(true);
}

void UIManager::OnFirstFrame() {
    if (bDuplicate) return; // on its way out; it must not rewire the registered one's buttons
    ReferenceSetter();
    CanvasSetter();
    ButtonSetter();
    StoreSetter();
}

void UIManager::OnDisable() {
    EventSetter(false);
}

void UIManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

SceneNode& UIManager::Locate(const char* path) const {
    SceneNode* at = gameCanvas.Get();
    const char* cursor = path;
    while (*cursor) {
        char* end = nullptr;
        const long index = std::strtol(cursor, &end, 10);
        if (index < 0 || static_cast<size_t>(index) >= at->ChildCount()) {
            const volley::Scene* scene = gameCanvas->OwnerScene();
            throw std::runtime_error("UIManager: the interface has no child " + std::string(path) + " under " +
                                     gameCanvas->Path() + " in scene " + (scene ? scene->Name() : "(none)") +
                                     " (" + at->Path() + " has " + std::to_string(at->ChildCount()) +
                                     " children)");
        }
        at = &at->Child(static_cast<size_t>(index));
        cursor = *end == '/' ? end + 1 : end;
    }
    return *at;
}

template <class T>
T& UIManager::LocateComponent(const char* path, const char* what) const {
    SceneNode& located = Locate(path);
    T* found = located.GetComponent<T>();
    if (!found) {
        const volley::Scene* scene = located.OwnerScene();
        throw std::runtime_error("UIManager: " + located.Path() + " at " + path + " in scene " +
                                 (scene ? scene->Name() : "(none)") + " has no " + what);
    }
    return *found;
}

void UIManager::CheckLoaded(FieldVisitor& v) {
    // Only looks: the fields are set on the first frame, as before.
    try {
        for (const LocatedPath& located : LOCATED_PATHS) {
            if (!located.what) Locate(located.path);
            else if (std::string_view(located.what) == "button") LocateComponent<volley::Button>(located.path, located.what);
            else LocateComponent<volley::TextLabel>(located.path, located.what);
        }
    } catch (const std::runtime_error& error) {
        constexpr std::string_view own = "UIManager: ";
        std::string message = error.what();
        if (message.starts_with(own)) message.erase(0, own.size());
        v.Refuse("gameCanvas", message);
    }
}

void UIManager::ReferenceSetter() {
    using volley::Button;
    using volley::TextLabel;
    logoCanvas = &Locate("0");
    loadingCanvas = &Locate("1");
    inGameCanvas = &Locate("2");
    restrictedInGameCanvas = &Locate("2/1");
    preGameParent = &Locate("2/1/0");
    startButtonFullScreen = &LocateComponent<Button>("2/1/0/0", "button");
    startButtonSmall = &LocateComponent<Button>("2/1/0/1", "button");
    preGameTutorialParent = &Locate("2/1/0/2");
    inGameParent = &Locate("2/1/1");
    inGameProgressPrent = &Locate("2/1/1/0");
    healthBarParent = &Locate("2/1/1/1");
    endGameParent = &Locate("2/1/2");
    winGameParent = &Locate("2/1/2/0");
    nexLevelButton = &LocateComponent<Button>("2/1/2/0/1", "button");
    loseGameParent = &Locate("2/1/2/1");
    loseLevelButton = &LocateComponent<Button>("2/1/2/1/1", "button");
    unlockedItemParent = &Locate("2/1/2/2/0");
    levelNumberText = &LocateComponent<TextLabel>("2/1/5/0/1", "text label");
    nonRestrictedInGameCanvas = &Locate("2/0");
    storeParent = &Locate("2/1/3");
    tutorialParent = &Locate("2/1/4");
    winGameBackground = &Locate("2/0/0/0");
    loseGameBackfround = &Locate("2/0/0/1");
    levelEndBackGround = &Locate("2/0/0/2");
    storeBackground = &Locate("2/0/0/3");
    unlockedItemBackground = &Locate("2/0/0/4");
    bannerBackground = &Locate("2/0/0/5");
    settingsTab = &Locate("2/0/1/4");
    totalCoinParentObject = &Locate("2/0/2");
    totalCoinText = &LocateComponent<TextLabel>("2/0/2/1", "text label");
    storeOpenButton = &LocateComponent<Button>("2/0/1/0", "button");
    storeCloseButton = &LocateComponent<Button>("2/0/1/1", "button");
    restartButton = &LocateComponent<Button>("2/0/1/2", "button");
    skipLevelButton = &LocateComponent<Button>("2/0/1/3", "button");
    settingsButton = &LocateComponent<Button>("2/0/1/4/1", "button");
    winShopButton.Reset();
    if (SceneNode* shop = winGameParent->FindChild("ShopButton")) winShopButton = shop->GetComponent<Button>();
    // Not one of the fixed paths: a canvas without it still plays, only without settings.
    if (gameCanvas->ChildCount() > 3) {
        settingsPanel = &gameCanvas->Child(3);
    } else {
        settingsPanel.Reset();
        const volley::Scene* scene = gameCanvas->OwnerScene();
        volley::Log::Warning("UIManager: no settings panel (child 3) under " + gameCanvas->Path() + " in scene " +
                             (scene ? scene->Name() : "(none)") + "; the settings button does nothing");
    }
}

void UIManager::CanvasSetter() {
    const SceneTypes type = SceneSystem::instance->sceneType;
    if (type == SceneTypes::None) return; // the canvases stay as the scene file has them
    logoCanvas->SetActive(type == SceneTypes::Logo);
    loadingCanvas->SetActive(type == SceneTypes::Loading);
    inGameCanvas->SetActive(type == SceneTypes::Game);
}

void UIManager::ButtonSetter() {
    nexLevelButton->RemoveAllListeners();
    nexLevelButton->OnClick().Add(this, &UIManager::NextLevelPressed);
    restartButton->RemoveAllListeners();
    restartButton->OnClick().Add(this, &UIManager::RestartPressed);
    loseLevelButton->RemoveAllListeners();
    loseLevelButton->OnClick().Add(this, &UIManager::LoseLevelPressed);
    settingsButton->RemoveAllListeners();
    settingsButton->OnClick().Add(this, &UIManager::SettingsPressed);
    storeOpenButton->RemoveAllListeners();
    storeOpenButton->OnClick().Add(this, &UIManager::OpenStore);
    storeCloseButton->RemoveAllListeners();
    storeCloseButton->OnClick().Add(this, &UIManager::CloseStore);
    if (volley::Button* shop = winShopButton.UnsafeGet()) {
        shop->RemoveAllListeners();
        shop->OnClick().Add(this, &UIManager::OpenStore);
    }
}

void UIManager::StoreSetter() {
    const bool bLevel = SceneSystem::instance->sceneType == SceneTypes::Game;
    const bool bShop = bLevel && storeParent->GetComponent<ShopPanel>() != nullptr;
    storeOpenButton->Node().SetActive(bShop && preGameParent->ActiveInHierarchy());
    if (volley::Button* shop = winShopButton.UnsafeGet()) shop->Node().SetActive(bShop);
}

bool UIManager::StoreOpen() const {
    const SceneNode* store = storeParent.UnsafeGet();
    return store && store->ActiveSelf();
}

void UIManager::OpenStore() {
    if (StoreOpen() || !storeParent->GetComponent<ShopPanel>()) return;
    screenUnderStore.Reset();
    if (preGameParent->ActiveInHierarchy()) screenUnderStore = preGameParent;
    else if (winGameParent->ActiveInHierarchy()) screenUnderStore = winGameParent;
    bStoreOverPreGame = screenUnderStore && screenUnderStore == preGameParent;
    // The screen below would cover the close button and take presses meant for the shop.
    if (SceneNode* under = screenUnderStore.UnsafeGet()) under->SetActive(false);
    storeOpenButton->Node().SetActive(false);
    storeBackground->SetActive(true);
    storeParent->SetActive(true);
    storeCloseButton->Node().SetActive(true);
}

void UIManager::CloseStore() {
    if (!StoreOpen()) return;
    const ShopPanel* shop = storeParent->GetComponent<ShopPanel>();
    const bool bBought = shop && shop->BoughtSinceOpened();
    storeParent->SetActive(false);
    storeBackground->SetActive(false);
    storeCloseButton->Node().SetActive(false);
    if (bStoreOverPreGame && bBought) {
        // The level has not started: it starts again from its beginning, with what was bought.
        SceneSystem::instance->RestartGame();
        return;
    }
    if (SceneNode* under = screenUnderStore.UnsafeGet()) under->SetActive(true);
    if (bStoreOverPreGame) storeOpenButton->Node().SetActive(true);
    screenUnderStore.Reset();
}

void UIManager::GameStartHandler() {
    if (volley::Button* open = storeOpenButton.UnsafeGet()) open->Node().SetActive(false);
}

void UIManager::EventSetter(bool enable) {
    if (enable) {
        EventManager::OnWin.Add(this, &UIManager::LevelWinUIManager);
        EventManager::OnLose.Add(this, &UIManager::LevelLoseUIManager);
        EventManager::OnGameStart.Add(this, &UIManager::GameStartHandler);
    } else {
        EventManager::OnWin.Remove(this, &UIManager::LevelWinUIManager);
        EventManager::OnLose.Remove(this, &UIManager::LevelLoseUIManager);
        EventManager::OnGameStart.Remove(this, &UIManager::GameStartHandler);
    }
}

void UIManager::NextLevelPressed() {
    Time::SetTimeScale(1.0f);
    PreferenceManager::IncreaseCurrentLevel();
    EventManager::SceneEndEvent();
}

void UIManager::RestartPressed() {
    SceneSystem::instance->RestartGame();
}

void UIManager::SettingsPressed() {
    if (SceneNode* panel = settingsPanel.UnsafeGet()) panel->SetActive(!panel->ActiveSelf());
}

void UIManager::LoseLevelPressed() {
    Time::SetTimeScale(1.0f);
    EventManager::SceneEndEvent();
}

void UIManager::LevelWinUIManager() {
    winGameParent->SetActive(true);
}

void UIManager::LevelLoseUIManager() {
    loseGameParent->SetActive(true);
    spotlightFill = 0.0f;
    if (!loseUISpotlightImg) volley::Log::Warning("UIManager on " + Node().Path() + " has no loseUISpotlightImg to fill");
    // Tied to this manager, so a scene change ends it quietly instead of pausing the next scene.
    volley::Tween::Float([this] { return spotlightFill; }, [this](float value) { spotlightFill = value; }, 1.0f, 0.5f)
        .SetDelay(0.5f)
        .SetTarget(*this)
        .OnUpdate([this] {
            if (volley::Image* image = loseUISpotlightImg.UnsafeGet()) image->SetFillAmount(spotlightFill);
        })
        .OnComplete([] { Time::SetTimeScale(0.0f); });
}
