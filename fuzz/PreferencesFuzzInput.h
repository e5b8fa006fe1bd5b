#pragma once
// What one fuzz input means for the preferences file, shared by the libFuzzer target
// (prefs_fuzz.cpp) and the corpus replay in the unit tests: the input is the file's bytes.
// A damaged file must be moved aside whole; a readable one must keep every entry through a
// change: the integers readable again, the others written back as they were.

#include "engine/io/AtomicFile.h"
#include "engine/io/Preferences.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace prefsfuzz {

// The key the check sets; an entry of the input under it is overwritten, as the game would.
inline constexpr const char* PROBE_KEY = "FuzzProbe";

inline std::optional<int> AsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return static_cast<int>(number);
    }
    return std::nullopt;
}

/// Runs the file `data` as `folder`/prefs.json; `folder` must exist and is emptied of it after.
inline std::string Check(std::span<const uint8_t> data, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "prefs.json";
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::error_code ignored;
    std::filesystem::remove(aside, ignored);
    const std::string bytes(data.begin(), data.end());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string failure;
    try {
        const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
        const bool bReadable = !document.is_discarded() && document.is_object();
        volley::Preferences prefs(file);
        if (!bReadable) {
            if (std::filesystem::exists(file)) failure = "a damaged file stayed in place";
            else if (volley::ReadWholeFile(aside) != bytes) failure = "a damaged file was not moved aside whole";
            else if (prefs.HasKey(PROBE_KEY)) failure = "a damaged file gave values";
        } else {
            if (volley::ReadWholeFile(file) != bytes) failure = "loading changed the file";
            prefs.SetInt(PROBE_KEY, 7);
            const volley::Preferences again(file);
            const std::optional<std::string> written = volley::ReadWholeFile(file);
            const nlohmann::json rewritten = nlohmann::json::parse(written.value_or(""), nullptr, false);
            if (failure.empty() && again.GetInt(PROBE_KEY) != 7) failure = "a value set was not read back";
            for (auto it = document.begin(); failure.empty() && it != document.end(); ++it) {
                if (it.key() == PROBE_KEY) continue;
                const std::optional<int> number = AsInt32(it.value());
                if (number && (!again.HasKey(it.key()) || again.GetInt(it.key()) != *number))
                    failure = "entry \"" + it.key() + "\" did not keep its value";
                if (!number && (!rewritten.is_object() || !rewritten.contains(it.key()) || rewritten.at(it.key()) != it.value()))
                    failure = "entry \"" + it.key() + "\" was not written back unchanged";
            }
        }
    } catch (const std::exception& error) {
        failure = std::string("the preferences threw: ") + error.what();
    }
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(aside, ignored);
    return failure;
}

} // namespace prefsfuzz
