#include "engine/io/Preferences.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Log.h"
#include "engine/io/WriteFailures.h"

namespace volley {

namespace {

using Json = nlohmann::json;

// Gives up on finding a free ".damaged" name after this many, rather than loop forever.
constexpr int MAX_DAMAGED_COPIES = 100;
constexpr int MAX_DEPTH = 64;

std::optional<int> AsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        int64_t number = value.get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

// The first free one of "<file>.damaged", "<file>.damaged.2", ...; empty if none is. An earlier
// damaged copy is never overwritten: it may hold values someone wants back.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy) {
        std::filesystem::path candidate = file;
        candidate += ".damaged";
        if (copy > 1) {
            // Two appends, not "." + to_string: GCC 12 at -O3 warns falsely on the concatenation.
            candidate += ".";
            candidate += std::to_string(copy);
        }
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
    }
    return {};
}

} // namespace

Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) {
    Load();
}

void Preferences::Load() {
    if (file.empty()) {
        bCanSave = false; // kept in memory only: tests and tools without a data folder
        return;
    }
    // What a write cut short by a crash left; another game's write in progress is not ours.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    DataFolderLock::WhenAlone(folder, [this] { AtomicFile::RemoveLeftovers(file); });
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(file);
    } catch (const std::exception& e) {
        // Saving over a file we could not read might destroy it, so this session saves nothing.
        bCanSave = false;
        Log::Error(std::string("preferences: ") + e.what() +
                   "; starting with no stored values, and changes will not be saved");
        return;
    }
    if (!text) return;

    Json document;
    struct TooDeep {};
    try {
        // The parser also rejects text that is not UTF-8, which could not be written back. Odd
        // entries are kept as text, which is written recursively: deep nesting is damage.
        document = Json::parse(*text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > MAX_DEPTH) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        MoveDamagedFileAside("nested more than " + std::to_string(MAX_DEPTH) + " levels deep");
        return;
    } catch (const Json::exception& e) {
        MoveDamagedFileAside(e.what());
        return;
    }
    if (!document.is_object()) {
        MoveDamagedFileAside(std::string("the top level is ") + document.type_name() + ", not an object");
        return;
    }
    for (auto& [key, value] : document.items()) {
        if (std::optional<int> number = AsInt32(value)) {
            values.emplace(key, *number);
        } else {
            Log::Warning("preferences file " + file.string() + ": entry \"" + key +
                         "\" is not an integer in int32 range; skipped");
            keptEntries.emplace(key, value.dump());
        }
    }
}

void Preferences::MoveDamagedFileAside(std::string_view reason) {
    Log::Warning("preferences file " + file.string() + " is damaged (" + std::string(reason) +
                 "); starting with no stored values");
    std::filesystem::path aside = FreeDamagedName(file);
    std::error_code error = std::make_error_code(std::errc::file_exists);
    if (!aside.empty()) std::filesystem::rename(file, aside, error);
    if (error) {
        bCanSave = false;
        Log::Error("cannot move the damaged preferences file " + file.string() + " aside (" + error.message() +
                   "); changes will not be saved");
        return;
    }
    Log::Info("the damaged preferences file is kept as " + aside.string());
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Preferences::SetInt(std::string_view key, int value) {
    auto kept = keptEntries.find(key);
    if (kept != keptEntries.end()) keptEntries.erase(kept);
    values.insert_or_assign(std::string(key), value);
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    auto kept = keptEntries.find(key);
    if (found == values.end() && kept == keptEntries.end()) return;
    if (found != values.end()) values.erase(found);
    if (kept != keptEntries.end()) keptEntries.erase(kept);
    Save();
}

void Preferences::DeleteAll() {
    values.clear();
    keptEntries.clear();
    Save();
}

void Preferences::Save() {
    if (!bCanSave) return;
    Json document = Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    for (const auto& [key, serialized] : keptEntries) document[key] = Json::parse(serialized);
    try {
        WriteFileAtomically(file, document.dump(2) + "\n");
    } catch (const std::exception& e) {
        WriteFailures::Failed(file, std::string("preferences: ") + e.what() +
                                        "; the change is kept in memory only (later failed writes of it are counted)");
        return;
    }
    WriteFailures::Succeeded(file);
}

} // namespace volley
