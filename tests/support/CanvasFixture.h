#pragma once
// A screen-space canvas on a 540 x 960 screen (half the reference resolution, so one screen
// pixel is two canvas units), boxes placed in canvas units, and pointer input a frame at a time.

#include "support/EngineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <cstdlib>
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

/// The interface tree that the UI manager locates, built to exactly its table of 35 paths: a
/// node at every path, a Button or a TextLabel where the table names one, and nothing more
/// than the nodes the child indices need on the way (named after their paths). No settings
/// panel, which the table does not have.
inline volley::SceneNode& LocatedPathsCanvas(volley::Engine& engine, const std::string& name = "TableCanvas") {
    enum class Kind { K_Node, K_Button, K_Text };
    struct Entry {
        const char* path;
        Kind kind;
    };
    static const Entry entries[] = {
        {"0", Kind::K_Node},           {"1", Kind::K_Node},           {"2", Kind::K_Node},
        {"2/1", Kind::K_Node},         {"2/1/0", Kind::K_Node},       {"2/1/0/0", Kind::K_Button},
        {"2/1/0/1", Kind::K_Button},   {"2/1/0/2", Kind::K_Node},     {"2/1/1", Kind::K_Node},
        {"2/1/1/0", Kind::K_Node},     {"2/1/1/1", Kind::K_Node},     {"2/1/2", Kind::K_Node},
        {"2/1/2/0", Kind::K_Node},     {"2/1/2/0/1", Kind::K_Button}, {"2/1/2/1", Kind::K_Node},
        {"2/1/2/1/1", Kind::K_Button}, {"2/1/2/2/0", Kind::K_Node},   {"2/1/5/0/1", Kind::K_Text},
        {"2/0", Kind::K_Node},         {"2/1/3", Kind::K_Node},       {"2/1/4", Kind::K_Node},
        {"2/0/0/0", Kind::K_Node},     {"2/0/0/1", Kind::K_Node},     {"2/0/0/2", Kind::K_Node},
        {"2/0/0/3", Kind::K_Node},     {"2/0/0/4", Kind::K_Node},     {"2/0/0/5", Kind::K_Node},
        {"2/0/1/4", Kind::K_Node},     {"2/0/2", Kind::K_Node},       {"2/0/2/1", Kind::K_Text},
        {"2/0/1/0", Kind::K_Button},   {"2/0/1/1", Kind::K_Button},   {"2/0/1/2", Kind::K_Button},
        {"2/0/1/3", Kind::K_Button},   {"2/0/1/4/1", Kind::K_Button},
    };
    volley::SceneNode& root = engine.CreateNode(name);
    for (const Entry& entry : entries) {
        volley::SceneNode* at = &root;
        std::string walked;
        for (const char* cursor = entry.path; *cursor;) {
            char* end = nullptr;
            const size_t index = static_cast<size_t>(std::strtol(cursor, &end, 10));
            const std::string prefix = walked.empty() ? "" : walked + "/";
            while (at->ChildCount() <= index) engine.CreateNode(prefix + std::to_string(at->ChildCount()), at);
            walked = prefix + std::to_string(index);
            at = &at->Child(index);
            cursor = *end == '/' ? end + 1 : end;
        }
        if (entry.kind == Kind::K_Button) at->AddComponent<volley::Button>();
        if (entry.kind == Kind::K_Text) at->AddComponent<volley::TextLabel>();
    }
    return root;
}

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
