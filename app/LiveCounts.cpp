/*
 * Takes a snapshot of engine counters and turns one into a line of text.
 */
#include "LiveCounts.h"

#include "game/core/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneNode.h"

LiveCounts LiveCounts::Take(volley::Engine& engine) {
    // The values are matched by position, so they must stay in the order of the struct's fields.
    return {volley::SceneNode::LiveCount(), engine.Routines().RunningCount(), EventManager::HandlerCount(),
            engine.Tweens().ActiveCount(), engine.Tweens().RecordCount()};
}

std::string LiveCounts::Describe() const {
    return "nodes " + std::to_string(nodes) + ", routines " + std::to_string(routines) + ", handlers " +
           std::to_string(handlers) + ", tweens " + std::to_string(tweens) + " in " + std::to_string(tweenRecords) +
           " records";
}
