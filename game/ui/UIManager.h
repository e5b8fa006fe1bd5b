#pragma once
// UIManager: the one UI manager of a scene, sitting with its interface canvas. On its first
// frame it finds the interface elements by their child-index paths under `gameCanvas` (the
// layout is scene data; only the index structure is fixed, see the table in UIManager.cpp),
// shows the canvas of the scene's type, and wires the three end-of-level buttons. In a level
// it shows the win group on OnWin, and on OnLose the lose group, whose spotlight fills over
// half a second after half a second and then pauses the game (time scale 0) until a button.
// The settings button opens and closes the settings panel (SettingsPanel), child 3 of
// `gameCanvas` when there is one.
//
// The shop (ShopPanel on `storeParent`, over `storeBackground`) opens from the pre-game screen
// (`storeOpenButton`, shown with it until the level starts) and from the win screen (its Shop
// button, the child named ShopButton of `winGameParent`), and `storeCloseButton` closes it.
// While it is open it takes the place of the screen it was opened from, which comes back when
// it closes; closed after a purchase on the pre-game screen, it plays the level from its start
// again, so that what was bought counts for this level.
//
// A second UIManager created while one is registered removes its own node and does nothing.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class UIManager : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The registered UI manager; cleared when it is destroyed.
    static inline Ref<UIManager> instance;

    Ref<SceneNode> gameCanvas;
    Ref<SceneNode> innerJoystick;
    Ref<SceneNode> outerJoystick;
    Ref<SceneNode> logoCanvas;
    Ref<SceneNode> loadingCanvas;
    Ref<SceneNode> inGameCanvas;
    Ref<SceneNode> nonRestrictedInGameCanvas;
    Ref<SceneNode> levelEndBackGround;
    Ref<SceneNode> winGameBackground;
    Ref<SceneNode> loseGameBackfround;
    Ref<SceneNode> storeBackground;
    Ref<SceneNode> bannerBackground;
    Ref<SceneNode> settingsTab;
    Ref<SceneNode> settingsPanel;
    Ref<SceneNode> totalCoinParentObject;
    Ref<SceneNode> restrictedInGameCanvas;
    Ref<SceneNode> preGameParent;
    Ref<SceneNode> inGameParent;
    Ref<SceneNode> endGameParent;
    Ref<SceneNode> storeParent;
    Ref<SceneNode> tutorialParent;
    Ref<SceneNode> preGameTutorialParent;
    Ref<SceneNode> inGameProgressPrent;
    Ref<SceneNode> healthBarParent;
    Ref<SceneNode> winGameParent;
    Ref<SceneNode> loseGameParent;
    Ref<SceneNode> unlockedItemBackground;
    Ref<SceneNode> unlockedItemParent;
    Ref<volley::TextLabel> totalCoinText;
    Ref<volley::TextLabel> levelNumberText;
    Ref<volley::Button> storeOpenButton;
    Ref<volley::Button> storeCloseButton;
    Ref<volley::Button> restartButton;
    Ref<volley::Button> skipLevelButton;
    Ref<volley::Button> settingsButton;
    Ref<volley::Button> startButtonFullScreen;
    Ref<volley::Button> startButtonSmall;
    Ref<volley::Button> nexLevelButton;
    Ref<volley::Button> loseLevelButton;
    /// The win screen's Shop button; none when the win screen has none.
    Ref<volley::Button> winShopButton;
    Ref<volley::Image> loseUISpotlightImg;

    /// Whether the shop is open.
    bool StoreOpen() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Refuses a scene whose canvas lacks a located path: its buttons could never be wired.
    void CheckLoaded(FieldVisitor& visitor) override;

private:
    /// Finds every path field; a missing child or component throws, naming the path and scene.
    void ReferenceSetter();
    void CanvasSetter();
    void ButtonSetter();
    void EventSetter(bool enable);
    void LevelWinUIManager();
    void LevelLoseUIManager();

    void NextLevelPressed();
    void RestartPressed();
    void LoseLevelPressed();
    /// Opens the settings panel, or closes it when open.
    void SettingsPressed();
    /// Shows the store open button in a level, where there is a shop to open.
    void StoreSetter();
    void OpenStore();
    void CloseStore();
    void GameStartHandler();

    /// The node at `path` ("2/1/0") under gameCanvas.
    SceneNode& Locate(const char* path) const;
    template <class T>
    T& LocateComponent(const char* path, const char* what) const;

    bool bDuplicate = false;
    float spotlightFill = 0.0f;
    Ref<SceneNode> screenUnderStore; // hidden while the shop is open
    bool bStoreOverPreGame = false;
};
