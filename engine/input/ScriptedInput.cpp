#include "engine/input/ScriptedInput.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace volley {

namespace {

using nlohmann::json;

// Carries the script's display name so that every failed check can report where the bad value is.
class ScriptReader {
public:
    explicit ScriptReader(std::string fileName) : file(std::move(fileName)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& message) const {
        throw DataError(file, where, field, message);
    }

    double Number(const json& value, const std::string& where, const std::string& field) const {
        if (!value.is_number()) Fail(where, field, "expected a number");
        const double number = value.get<double>();
        if (!std::isfinite(number)) Fail(where, field, "expected a finite number");
        return number;
    }

    Vec2 Point(const json& value, const std::string& where, const std::string& field) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(where, field, "expected a screen point [x, y]");
        float xy[2];
        for (size_t i = 0; i < 2; ++i) {
            const double number = Number(value[i], where, field);
            // Beyond a float's range the cast would be undefined.
            if (std::fabs(number) > std::numeric_limits<float>::max()) Fail(where, field, "number out of range");
            xy[i] = static_cast<float>(number);
        }
        return Vec2{xy[0], xy[1]};
    }

    std::string file;
};

// Each event of the file is at least one played event, so a longer list is refused as it is
// read, not after the whole of it is in memory.
const JsonArrayCap EVENT_CAP{"events", ScriptedInput::MAX_EVENTS,
                             "the script holds more than " + std::to_string(ScriptedInput::MAX_EVENTS) + " events"};

} // namespace

ScriptedInput ScriptedInput::Load(const std::filesystem::path& path) {
    return FromJson(ReadJsonFile(path, path.string(), "file not found", &EVENT_CAP), path.string());
}

ScriptedInput ScriptedInput::Parse(const std::string& text, const std::string& displayName) {
    return FromJson(ParseJsonText(text, displayName, &EVENT_CAP), displayName);
}

ScriptedInput ScriptedInput::FromJson(const nlohmann::json& document, const std::string& displayName) {
    ScriptReader reader(displayName);
    if (!document.is_object()) reader.Fail("", "", "expected an object with \"events\"");
    ScriptedInput script;
    for (const auto& [key, value] : document.items()) {
        if (key == "source") {
            if (value == "touch") script.bTouch = true;
            else if (value != "mouse") reader.Fail("", "source", "expected \"mouse\" or \"touch\"");
        } else if (key != "events") {
            reader.Fail("", key, "unknown field");
        }
    }
    auto list = document.find("events");
    if (list == document.end() || !list->is_array()) reader.Fail("", "events", "expected an array of events");

    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = "events[" + std::to_string(i) + "]";
        if (!entry.is_object()) reader.Fail(where, "", "expected an event object");
        auto t = entry.find("t");
        if (t == entry.end()) reader.Fail(where, "t", "missing");
        const double time = reader.Number(*t, where, "t");
        if (time < 0.0) reader.Fail(where, "t", "must not be negative");
        int kinds = 0;
        for (const auto& [key, value] : entry.items()) {
            if (key == "t") continue;
            ++kinds;
            if (key == "down") {
                script.events.push_back({time, EventKind::EK_Down, reader.Point(value, where, key)});
            } else if (key == "move") {
                script.events.push_back({time, EventKind::EK_Move, reader.Point(value, where, key)});
            } else if (key == "up") {
                script.events.push_back({time, EventKind::EK_Up, reader.Point(value, where, key)});
            } else if (key == "drag") {
                if (!value.is_object()) reader.Fail(where, "drag", "expected {\"from\", \"to\", \"duration\", \"steps\"}");
                double duration = 0.5;
                int steps = 0;
                Vec2 from, to;
                bool bFrom = false, bTo = false;
                for (const auto& [dragKey, dragValue] : value.items()) {
                    const std::string field = "drag." + dragKey;
                    if (dragKey == "from") {
                        from = reader.Point(dragValue, where, field);
                        bFrom = true;
                    } else if (dragKey == "to") {
                        to = reader.Point(dragValue, where, field);
                        bTo = true;
                    } else if (dragKey == "duration") {
                        duration = reader.Number(dragValue, where, field);
                        if (duration < 0.0) reader.Fail(where, field, "must not be negative");
                    } else if (dragKey == "steps") {
                        if (!dragValue.is_number_integer() || dragValue.get<int64_t>() < 1 || dragValue.get<int64_t>() > MAX_DRAG_STEPS)
                            reader.Fail(where, field, "expected a whole number from 1 to " + std::to_string(MAX_DRAG_STEPS));
                        steps = dragValue.get<int>();
                    } else {
                        reader.Fail(where, field, "unknown field");
                    }
                }
                if (!bFrom) reader.Fail(where, "drag.from", "missing");
                if (!bTo) reader.Fail(where, "drag.to", "missing");
                if (!std::isfinite(time + duration)) reader.Fail(where, "drag.duration", "ends past the largest time");
                const Vec2 span = to - from;
                if (!std::isfinite(span.x) || !std::isfinite(span.y))
                    reader.Fail(where, "drag", "\"from\" and \"to\" are too far apart");
                if (steps == 0) {
                    // One move per frame would ask for a move list of any size.
                    if (duration * 60.0 > MAX_DRAG_STEPS + 1e-9)
                        reader.Fail(where, "drag.duration",
                                    "too long for one move per 1/60 s (more than " + std::to_string(MAX_DRAG_STEPS) +
                                        " moves); give \"steps\"");
                    steps = std::max(1, static_cast<int>(std::ceil(duration * 60.0 - 1e-9)));
                }
                if (script.events.size() + static_cast<size_t>(steps) + 2 > MAX_EVENTS)
                    reader.Fail(where, "drag", EVENT_CAP.message);
                script.events.push_back({time, EventKind::EK_Down, from});
                for (int step = 1; step <= steps; ++step) {
                    const float share = static_cast<float>(step) / static_cast<float>(steps);
                    script.events.push_back(
                        {time + duration * share, EventKind::EK_Move, from + (to - from) * share});
                }
                script.events.push_back({time + duration, EventKind::EK_Up, to});
            } else {
                reader.Fail(where, key, "unknown field");
            }
        }
        if (kinds != 1) reader.Fail(where, "", "expected exactly one of \"down\", \"move\", \"up\" or \"drag\"");
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

// Queues each event once, in order, and remembers the position in next between calls. After a long
// frame, everything overdue goes out in a single call. Call it before the Input's Snapshot if the
// frame is to see these events.
void ScriptedInput::Feed(Input& input, double unscaledTimeNow) {
    constexpr int FINGER = 0;
    while (next < events.size() && events[next].time <= unscaledTimeNow) {
        const Event& event = events[next++];
        switch (event.kind) {
            case EventKind::EK_Down:
                // The script describes a single pointer, so all touch events use the same finger
                // id, and moves and ups find the finger that the down created.
                bTouch ? input.QueueTouchDown(FINGER, event.position) : input.QueuePointerDown(event.position);
                break;
            case EventKind::EK_Move:
                bTouch ? input.QueueTouchMove(FINGER, event.position) : input.QueuePointerMove(event.position);
                break;
            case EventKind::EK_Up:
                bTouch ? input.QueueTouchUp(FINGER, event.position) : input.QueuePointerUp(event.position);
                break;
        }
    }
}

} // namespace volley
