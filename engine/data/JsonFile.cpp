#include "engine/data/JsonFile.h"

#include "engine/data/DataError.h"
#include "engine/io/AtomicFile.h"

#include <vector>

namespace volley {

namespace {

using nlohmann::json;

// Where the parser is, followed through its events: the library's own errors give only a
// byte position, and a number out of range not even that.
class JsonLocation {
public:
    /// Deeper nesting is refused: the readers walk nodes and values recursively.
    static constexpr size_t MAX_DEPTH = 200;

    struct TooDeep {};
    struct TooLong {};

    explicit JsonLocation(const JsonArrayCap* arrayCap) : cap(arrayCap) {}

    void StartValue() {
        if (cap && frames.size() == 2 && frames[1].bArray && frames[1].index >= cap->maxElements &&
            frames[0].key == cap->key)
            throw TooLong{};
    }
    void StartStructure(bool bArray) {
        StartValue();
        if (frames.size() >= MAX_DEPTH) throw TooDeep{};
        frames.push_back(Frame{bArray, {}, 0});
    }
    void Key(const std::string& key) {
        if (!frames.empty()) frames.back().key = key;
    }
    void EndStructure() {
        if (!frames.empty()) frames.pop_back();
        ValueDone();
    }
    void ValueDone() {
        if (frames.empty()) return;
        if (frames.back().bArray) ++frames.back().index;
        else frames.back().key.clear();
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

    const JsonArrayCap* cap;
    std::vector<Frame> frames;
};

// Builds the document with the library's plain builder and follows the place on the way. The
// library's callback parser is not used: after every object it scans the whole enclosing
// container for dropped values, which made a long array of objects quadratic.
class LocatingBuilder {
public:
    LocatingBuilder(json& root, JsonLocation& place) : builder(root), location(place) {}

    bool null() {
        return Value([&] { return builder.null(); });
    }
    bool boolean(bool value) {
        return Value([&] { return builder.boolean(value); });
    }
    bool number_integer(json::number_integer_t value) {
        return Value([&] { return builder.number_integer(value); });
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return Value([&] { return builder.number_unsigned(value); });
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Value([&] { return builder.number_float(value, text); });
    }
    bool string(json::string_t& value) {
        return Value([&] { return builder.string(value); });
    }
    bool binary(json::binary_t& value) {
        return Value([&] { return builder.binary(value); });
    }
    bool start_object(std::size_t size) {
        location.StartStructure(false);
        return builder.start_object(size);
    }
    bool key(json::string_t& key) {
        location.Key(key);
        return builder.key(key);
    }
    bool end_object() {
        location.EndStructure();
        return builder.end_object();
    }
    bool start_array(std::size_t size) {
        location.StartStructure(true);
        return builder.start_array(size);
    }
    bool end_array() {
        location.EndStructure();
        return builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder.parse_error(position, token, error);
    }

private:
    template <class Add>
    bool Value(Add add) {
        location.StartValue();
        const bool kept = add();
        location.ValueDone();
        return kept;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder;
    JsonLocation& location;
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

json ParseJsonText(const std::string& text, const std::string& displayName, const JsonArrayCap* cap) {
    // The library reads a NUL byte as the end of the input and would accept what follows it.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        throw DataError(displayName, "", "", "not valid JSON: a NUL byte at offset " + std::to_string(nul));
    JsonLocation location(cap);
    std::string message;
    try {
        json document;
        LocatingBuilder builder(document, location);
        json::sax_parse(text, &builder);
        return document;
    } catch (const JsonLocation::TooDeep&) {
        message = "nested more than " + std::to_string(JsonLocation::MAX_DEPTH) + " levels deep";
    } catch (const JsonLocation::TooLong&) {
        message = cap->message;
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

json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName, const std::string& missingMessage,
                  const JsonArrayCap* cap) {
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(file);
    } catch (const std::exception& error) {
        throw DataError(displayName, "", "", error.what());
    }
    if (!text) throw DataError(displayName, "", "", missingMessage);
    return ParseJsonText(*text, displayName, cap);
}

} // namespace volley
