#pragma once
// Template: a stored node tree (a file under assets/templates/) from which instances are made.
// The stored tree never runs; Engine::Instantiate clones it.

#include "engine/scene/Object.h"
#include "engine/scene/SceneNode.h"

#include <memory>
#include <string>

namespace volley {

class Template : public Object {
public:
    Template(std::string templateName, std::unique_ptr<SceneNode> root);
    ~Template() override;

    const std::string& Name() const { return name; }
    std::string DisplayName() const override { return name; }
    /// The stored tree; read it, never attach it.
    const SceneNode& Root() const { return *root; }

    /// A detached deep copy: same nodes, components and serialized fields; references that
    /// point inside the template point at the copy's counterparts.
    std::unique_ptr<SceneNode> CloneTree() const;

private:
    friend class AssetStore;
    std::string name;
    std::unique_ptr<SceneNode> root;
};

/// Deep copy of a node tree through the components' Describe lists (see Template::CloneTree).
std::unique_ptr<SceneNode> CloneNodeTree(const SceneNode& source);

/// Puts `instance`, a copy of `source` made earlier, back the way `source` has it: node names,
/// tags, layers, active flags, local placements and scales, enabled flags and serialized fields
/// (references inside the tree pointing at the instance's counterparts). Runtime state the
/// fields do not cover is left alone. Changes nothing and returns false when the two trees
/// differ in shape or component types. Meant for an inactive instance: on an active one the
/// active and enabled flags take effect at once.
bool RestoreNodeTree(const SceneNode& source, SceneNode& instance);

} // namespace volley
