#pragma once
// Placement, hierarchy and list helpers, stateless. Each takes what it acts on first.

#include "game/core/EngineTypes.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Talvik::Utils {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // Placement and hierarchy -----------------------------------------------------------------
    /// `original` with each given component replaced.
    static Vec3 GetAxisPosition(Vec3 original, std::optional<float> x = std::nullopt,
                                std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);
    /// Sets the world position's given components, keeping the others.
    static void ChangeAxisPos(SceneNode& original, std::optional<float> x = std::nullopt,
                              std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);
    /// Drops the node onto the ground plane (world y = 0).
    static void ChangeAxisPosFlat(SceneNode& original);
    /// Unit vector from source towards target; zero when they coincide.
    static Vec3 GetDirectionBetween(const SceneNode& source, const SceneNode& target);
    /// World origin, identity rotation, unit local scale.
    static void ResetTransformation(SceneNode& original);
    /// Instantiates `go` at a world placement, then moves it under `parent` keeping that placement.
    static void SpawnAndSetParent(SceneNode& original, SceneNode& parent, const Template& go, Vec3 pos, Quat rotation);
    /// Destroys every child, last index first (at the end of the frame, as every destroy).
    static void DestroyChildren(SceneNode& transform);
    /// Moves all children of `from` under `to` in child order, keeping their world placement.
    static void MoveChildren(SceneNode& from, SceneNode& to);

    template <class T>
    static T& GetOrAddComponent(SceneNode& node) {
        if (T* existing = node.GetComponent<T>()) return *existing;
        return node.AddComponent<T>();
    }
    template <class T>
    static bool HasComponent(const SceneNode& node) {
        return node.GetComponent<T>() != nullptr;
    }

    // Lists ----------------------------------------------------------------------------------
    /// A new list, last element first; the input is unchanged.
    template <class T>
    static std::vector<T> GetReversedListMembers(const std::vector<T>& listToReverse) {
        return std::vector<T>(listToReverse.rbegin(), listToReverse.rend());
    }
    /// A new list in ascending distance from `center`; equal distances keep their order.
    /// Elements are SceneNode* or Ref<SceneNode>.
    template <class NodeHandle>
    static std::vector<NodeHandle> OrderByDistance(const std::vector<NodeHandle>& listToOrder, const SceneNode& center) {
        const Vec3 origin = center.Position();
        std::vector<std::pair<float, size_t>> keys;
        keys.reserve(listToOrder.size());
        for (size_t i = 0; i < listToOrder.size(); ++i)
            keys.emplace_back(Vec3::Distance(origin, NodeOf(listToOrder[i]).Position()), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<NodeHandle> ordered;
        ordered.reserve(keys.size());
        for (const auto& key : keys) ordered.push_back(listToOrder[key.second]);
        return ordered;
    }
    /// An element drawn uniformly from the shared random source; std::out_of_range when empty.
    template <class T>
    static T& GetRandomItemFromList(std::vector<T>& list) {
        return list.at(static_cast<size_t>(SharedRange(static_cast<int>(list.size()))));
    }
    /// Fisher-Yates from the last index down, drawing from the shared random source.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            const auto j = static_cast<size_t>(SharedRange(static_cast<int>(i) + 1));
            std::swap(list[i], list[j]);
        }
    }
    /// Removes and returns a uniformly drawn element; std::out_of_range when empty.
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto index = static_cast<size_t>(SharedRange(static_cast<int>(list.size())));
        T item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

private:
    /// Draw in [0, count) from the engine's shared random source.
    static int SharedRange(int count);
    static const SceneNode& NodeOf(const SceneNode* node) { return *node; }
    static const SceneNode& NodeOf(const Ref<SceneNode>& node) { return *node; }
};

} // namespace Talvik::Utils
