#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace volley {

/// Named integers that survive restarts, kept in one JSON file (an object of name -> integer).
/// Every change is written through at once, atomically, so a crash loses nothing already set.
///
/// Nothing here throws on bad files or failed writes, because a player must always reach the
/// game:
///   missing file      no stored values, silently
///   damaged file      (not JSON, not an object, nested over 64 levels) a warning; the file is
///                     moved aside to "<file>.damaged" (or .damaged.2,
///                     ...) before anything can overwrite it, and loading starts empty
///   odd entry         an entry that is not an integer in int32 range is skipped with a warning
///                     naming it, and written back unchanged so that nothing is lost
///   unreadable file   an error; no stored values, and nothing is saved this session
///   failed write      an error naming the file, once until a write succeeds, the rest
///                     counted (WriteFailures); the value is still kept in memory
///   leftover          "<file>.tmp-XXXXXX" of a write cut short is removed at load, when no
///                     other game holds the folder (DataFolderLock)
class Preferences {
public:
    /// Loads file at once. An empty path keeps the values in memory only.
    explicit Preferences(std::filesystem::path file);

    /// The stored value, or defaultValue when key has none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    /// Stores value and writes the file.
    void SetInt(std::string_view key, int value);
    /// Forgets key and writes the file; unknown keys are ignored.
    void DeleteKey(std::string_view key);
    /// Forgets every value, skipped odd entries included, and writes the file.
    void DeleteAll();

    const std::filesystem::path& File() const { return file; }

private:
    void Load();
    void MoveDamagedFileAside(std::string_view reason);
    void Save();

    std::filesystem::path file;
    std::map<std::string, int, std::less<>> values;
    // Entries that are not int32 values, as serialized JSON, kept only to be written back.
    std::map<std::string, std::string, std::less<>> keptEntries;
    // False when a damaged file could not be moved aside: writing would destroy it.
    bool bCanSave = true;
};

} // namespace volley
