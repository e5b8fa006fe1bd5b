#include "engine/data/JsonFile.h"

#include "engine/data/DataError.h"
#include "engine/io/AtomicFile.h"

#include <vector>

namespace volley {

namespace {

using nlohmann::json;

// Where the parser is, followed through its callback: the library's own errors give only a
// byte position, and a number out of range not even that.
class JsonLocation {
public:
    /// Deeper nesting is refused: the readers walk nodes and values recursively.
    static constexpr size_t MAX_DEPTH = 200;

    /// False when the nesting is too deep.
    bool OnEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (frames.size() >= MAX_DEPTH) return false;
            frames.push_back(Frame{event == json::parse_event_t::array_start, {}, 0});
            break;
        case json::parse_event_t::key:
            if (!frames.empty() && parsed.is_string()) frames.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!frames.empty()) frames.pop_back();
            ValueDone();
            break;
        case json::parse_event_t::value: ValueDone(); break;
        }
        return true;
    }

    /// Where the parser stopped, split as DataError wants it: the field is the innermost key
    /// being read with any indices inside its value ("position[1]"), the path what encloses it
    /// ("nodes[2].components[0]").
    void Split(std::string& path, std::string& field) const {
        size_t keyFrame = frames.size();
        for (size_t i = frames.size(); i-- > 0;) {
            if (!frames[i].bArray) {
                if (!frames[i].key.empty()) keyFrame = i;
                break;
            }
        }
        std::vector<std::string> outer, inner;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& frame = frames[i];
            std::vector<std::string>& out = i < keyFrame ? outer : inner;
            if (frame.bArray) out.push_back("[" + std::to_string(frame.index) + "]");
            else if (!frame.key.empty()) out.push_back(frame.key);
        }
        path = Join(outer);
        field = Join(inner);
    }

private:
    /// Keys joined by dots, indices appended; a run hundreds of levels deep shows only its ends.
    static std::string Join(const std::vector<std::string>& parts) {
        constexpr size_t HEAD = 6;
        constexpr size_t TAIL = 3;
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string part = parts[i];
            if (parts.size() > HEAD + TAIL + 1 && i == HEAD) {
                part = "[... " + std::to_string(parts.size() - HEAD - TAIL) + " more ...]";
                i = parts.size() - TAIL - 1;
            }
            out += (part[0] == '[' || out.empty()) ? part : "." + part;
        }
        return out;
    }

    struct Frame {
        bool bArray;
        std::string key;  // objects: the key being read, empty between members
        size_t index;     // arrays: elements completed so far
    };

    void ValueDone() {
        if (frames.empty()) return;
        if (frames.back().bArray) ++frames.back().index;
        else frames.back().key.clear();
    }

    std::vector<Frame> frames;
};

// "[json.exception.parse_error.101] parse error at ..." without the library's tag.
std::string Untagged(const char* what) {
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0) {
        const size_t end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

} // namespace

json ParseJsonText(const std::string& text, const std::string& displayName) {
    // The library reads a NUL byte as the end of the input and would accept what follows it.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        throw DataError(displayName, "", "", "not valid JSON: a NUL byte at offset " + std::to_string(nul));
    JsonLocation location;
    std::string message;
    struct TooDeep {};
    try {
        return json::parse(text, [&](int, json::parse_event_t event, json& parsed) {
            // A false return would only drop the value; the parse has to stop here.
            if (!location.OnEvent(event, parsed)) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        message = "nested more than " + std::to_string(JsonLocation::MAX_DEPTH) + " levels deep";
    } catch (const json::parse_error& error) {
        message = "not valid JSON: " + Untagged(error.what());
    } catch (const json::out_of_range& error) {
        message = "number out of range: " + Untagged(error.what());
    } catch (const json::exception& error) {
        message = Untagged(error.what());
    }
    std::string path, field;
    location.Split(path, field);
    throw DataError(displayName, path, field, message);
}

json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName, const std::string& missingMessage) {
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(file);
    } catch (const std::exception& error) {
        throw DataError(displayName, "", "", error.what());
    }
    if (!text) throw DataError(displayName, "", "", missingMessage);
    return ParseJsonText(*text, displayName);
}

} // namespace volley
