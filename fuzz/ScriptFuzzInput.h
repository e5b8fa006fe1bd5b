#pragma once
// What one fuzz input means for the input-script reader (--input FILE), shared by the
// libFuzzer target (script_fuzz.cpp) and the corpus replay in the unit tests: the input is the
// script's text. Refusing it with a DataError is fine; a script it accepts must be a timeline
// the runner can play: sorted, finite, and fed whole into the input queue.

#include "engine/data/DataError.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace scriptfuzz {

inline std::string Check(std::span<const uint8_t> data) {
    const std::string text(data.begin(), data.end());
    try {
        volley::ScriptedInput script = volley::ScriptedInput::Parse(text, "fuzz.json");
        double last = 0.0;
        for (const volley::ScriptedInput::Event& event : script.Events()) {
            if (!std::isfinite(event.time) || event.time < last) return "the timeline is not sorted finite times from 0";
            if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return "an event has no finite position";
            last = event.time;
        }
        volley::Input input;
        script.Feed(input, std::numeric_limits<double>::infinity());
        input.Snapshot();
        if (!script.Finished()) return "feeding to the end left events behind";
    } catch (const volley::DataError&) {
    } catch (const std::exception& error) {
        return std::string("not a DataError: ") + error.what();
    }
    return "";
}

} // namespace scriptfuzz
