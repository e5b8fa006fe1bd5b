#pragma once
// The window's answer to a scene that cannot load: the error in plain words on an otherwise
// empty scene, instead of the last scene waiting for ever.

#include <string>

namespace volley {
class Engine;
class Scene;
class TextLabel;
} // namespace volley

class ErrorScreen {
public:
    /// Replaces the active scene (outside a frame) with one showing `message`.
    static volley::Scene& Show(volley::Engine& engine, const std::string& message);
    /// The label of the screen Show made, or null when the active scene is another.
    static volley::TextLabel* Label(volley::Engine& engine);
    /// `text` broken at spaces (or inside a word longer than a line) into lines of at most
    /// `width` characters.
    static std::string Wrap(const std::string& text, size_t width);

    static constexpr const char* SCENE_NAME = "Error";
};
