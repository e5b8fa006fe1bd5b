#pragma once
// A screen-space canvas on a 540 x 960 screen (half the reference resolution, so one screen
// pixel is two canvas units), boxes placed in canvas units, and pointer input a frame at a time.

#include "support/EngineFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// Journals every pointer event it gets as "label:Kind@x,y" (screen pixels).
class PointerProbe : public volley::Component,
                     public volley::IPointerDownHandler,
                     public volley::IDragHandler,
                     public volley::IPointerUpHandler {
public:
    void OnPointerDown(volley::PointerEventData& e) override { Note("Down", e); }
    void OnDrag(volley::PointerEventData& e) override { Note("Drag", e); }
    void OnPointerUp(volley::PointerEventData& e) override { Note("Up", e); }

    std::string label;
    std::vector<std::string>* journal = nullptr;

private:
    void Note(const char* kind, const volley::PointerEventData& e) {
        journal->push_back(label + ":" + kind + "@" + std::to_string(static_cast<int>(e.position.x)) + "," +
                           std::to_string(static_cast<int>(e.position.y)));
    }
};

class CanvasFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeCanvas();
    }

    /// A fresh engine over `assetsDir` (which needs a build.json), with a fresh canvas.
    void RemakeWithAssets(const std::filesystem::path& assetsDir) {
        MakeEngine(assetsDir);
        MakeCanvas();
    }

    void MakeCanvas() {
        engine->GetInput().SetScreenSize(540, 960);
        canvasNode = &engine->CreateNode("Canvas");
        canvas = &canvasNode->AddComponent<volley::Canvas>();
    }

    /// An Image box of `size` canvas units, its centre at `center` from the lower-left corner
    /// of its parent (the canvas by default).
    volley::SceneNode& Box(const std::string& name, volley::Vec2 center, volley::Vec2 size,
                           volley::SceneNode* parent = nullptr) {
        volley::SceneNode& node = engine->CreateNode(name, parent ? parent : canvasNode);
        auto& rect = node.AddComponent<volley::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(center);
        node.AddComponent<volley::Image>();
        return node;
    }

    PointerProbe& Probe(volley::SceneNode& node, const std::string& label) {
        auto& probe = node.AddComponent<PointerProbe>();
        probe.label = label;
        probe.journal = &journal;
        return probe;
    }

    // One frame each; positions in screen pixels.
    void Down(volley::Vec2 at) { engine->GetInput().QueuePointerDown(at); Frames(1); }
    void Move(volley::Vec2 at) { engine->GetInput().QueuePointerMove(at); Frames(1); }
    void Up(volley::Vec2 at) { engine->GetInput().QueuePointerUp(at); Frames(1); }

    volley::SceneNode* canvasNode = nullptr;
    volley::Canvas* canvas = nullptr;
};

} // namespace testsupport
