#pragma once
// Small templates made in code for the pool tests.

#include "engine/data/Template.h"
#include "engine/scene/SceneNode.h"

#include <functional>
#include <memory>
#include <string>

namespace pooltest {

/// A template whose root, named `name` and placed at `position`, gets its parts from `build`.
inline std::unique_ptr<volley::Template> MakeTemplate(const std::string& name, const std::function<void(volley::SceneNode&)>& build,
                                                      volley::Vec3 position = {}) {
    auto root = std::make_unique<volley::SceneNode>(name);
    root->SetLocalPosition(position);
    build(*root);
    return std::make_unique<volley::Template>(name, std::move(root));
}

} // namespace pooltest
