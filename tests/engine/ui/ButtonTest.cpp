/*
 * Checks how a button's state shows as a tint on its graphic, and when a press counts as a click.
 * The fixture builds a fresh button for each test; the tests send Down, Move and Up in screen
 * pixels and read the tint back from the image. The tint is held apart from the image's own colour
 * and multiplied with it for drawing, so white means no visible state. Clicks add up through a
 * test, so a later expected count includes the earlier ones.
 */
#include "engine/ui/Button.h"

#include "engine/data/Template.h"
#include "engine/ui/Graphic.h"
#include "support/CanvasFixture.h"

#include <gtest/gtest.h>

using volley::Button;
using volley::Color;
using volley::Image;
using volley::SceneNode;
using volley::Vec2;

namespace {

// The expected looks are read from the class, so they follow a change of the defaults. The tests
// tell the states apart as long as these two differ from white and from each other.
const Color PRESSED = Button::DEFAULT_PRESSED_COLOR;
const Color DISABLED = Button::DEFAULT_DISABLED_COLOR;

class ButtonTest : public testsupport::CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        MakeButton();
    }

    /// A 200 x 200 button whose lower-left quarter of the screen is at (50..150, 50..150) px.
    void MakeButton() {
        // Box takes canvas units, which this screen shows at half size: 200 plus or minus 100 is
        // 100..300 units, hence 50..150 px.
        node = &Box("button", {200, 200}, {200, 200});
        image = node->GetComponent<Image>();
        button = &node->AddComponent<Button>();
        button->OnClick().Add([this] { ++clicks; });
        Frames(1);
    }

    Color Tint() const { return image->StateTint(); }

    SceneNode* node = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, LooksPressedWhileAPressThatBeganOnItIsHeld) {
    image->SetColor(Color::Red());
    EXPECT_EQ(Tint(), Color::White());

    Down({100, 100});
    EXPECT_EQ(Tint(), PRESSED);
    EXPECT_EQ(image->DrawColor(), Color::Red() * PRESSED);
    EXPECT_EQ(image->GetColor(), Color::Red()) << "the look never touches the colour game code set";
    Move({400, 400});
    EXPECT_EQ(Tint(), PRESSED) << "still held, though no longer over the button";
    Up({400, 400});
    EXPECT_EQ(Tint(), Color::White());
    EXPECT_EQ(clicks, 0);

    Down({100, 100});
    Up({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Tint(), Color::White());

    Down({400, 400}); // began elsewhere, then slid over the button
    Move({100, 100});
    EXPECT_EQ(Tint(), Color::White());
    Up({100, 100});
}

TEST_F(ButtonTest, LooksDisabledWheneverNotInteractable) {
    button->SetInteractable(false);
    EXPECT_EQ(Tint(), DISABLED) << "at once, before any frame";
    Down({100, 100});
    EXPECT_EQ(Tint(), DISABLED) << "a press does not show on a disabled button";
    Up({100, 100});
    EXPECT_EQ(clicks, 0);

    // The press is tracked even while the button is not interactable. Whether it clicks is settled
    // at the release, so enabling the button in between makes this one count, unlike the tap
    // above.
    Down({100, 100});
    button->SetInteractable(true);
    EXPECT_EQ(Tint(), PRESSED) << "enabled while held: the held press shows";
    Up({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Tint(), Color::White());

    button->SetInteractable(false);
    // Switching the component off keeps the interactable flag, so switching it on again restores
    // the disabled tint without another SetInteractable.
    button->SetEnabled(false);
    EXPECT_EQ(Tint(), Color::White()) << "a disabled Button component leaves its graphic untinted";
    button->SetEnabled(true);
    EXPECT_EQ(Tint(), DISABLED);
}

TEST_F(ButtonTest, APressTheCanvasDropsDoesNotLeaveTheButtonLookingHeld) {
    Down({100, 100});
    canvas->SetEnabled(false); // the canvas forgets the press: no up will come
    Up({100, 100});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Tint(), Color::White());
    EXPECT_EQ(clicks, 0);

    canvas->SetEnabled(true);
    Down({100, 100});
    // No frame runs between these two calls, so the press has to be cleared by the switch itself
    // and not by a later update.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(Tint(), Color::White()) << "deactivated mid-press, it comes back unpressed";
    Up({100, 100});
}

TEST_F(ButtonTest, TargetGraphicFromDataTakesTheLooksAndTheOwnImageStaysUntinted) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": [], "layers": ["Default"]})");
    assets.Write("templates/ok.json", R"({"name": "Ok", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": "Button", "interactable": false, "targetGraphic": "Icon",
         "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [0.1, 0.2, 0.3, 0.4]}],
      "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]})");
    RemakeWithAssets(assets.Path());
    SceneNode& ok = engine->Instantiate(engine->Assets().LoadTemplate("ok"), {}, volley::Quat::Identity(), canvasNode);
    auto* okButton = ok.GetComponent<Button>();
    auto* icon = ok.FindChild("Icon")->GetComponent<Image>();
    Frames(1);
    // The extra parentheses stop the preprocessor from splitting the braced colour at its commas.
    EXPECT_EQ(icon->StateTint(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(ok.GetComponent<Image>()->StateTint(), Color::White());

    okButton->SetInteractable(true);
    Down({100, 100});
    EXPECT_EQ(icon->StateTint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    Up({100, 100});

    // Pointed at another graphic by code: the former target is given back untinted.
    okButton->SetTargetGraphic(ok.GetComponent<Image>());
    okButton->SetInteractable(false);
    EXPECT_EQ(icon->StateTint(), Color::White());
    EXPECT_EQ(ok.GetComponent<Image>()->StateTint(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

} // namespace
