#include "engine/io/WriteFailures.h"

#include "engine/io/Log.h"

#include <map>
#include <string>

namespace volley {

namespace {

// Files whose last write failed, with the failures since the one that was logged.
std::map<std::string, int>& Unsaid() {
    static std::map<std::string, int> unsaid;
    return unsaid;
}

std::string MoreFailures(int count, const std::string& file) {
    return std::to_string(count) + (count == 1 ? " more failed write of " : " more failed writes of ") + file;
}

} // namespace

void WriteFailures::Failed(const std::filesystem::path& file, std::string_view message) {
    const auto [it, bFirst] = Unsaid().try_emplace(file.string(), 0);
    if (bFirst) Log::Error(message);
    else ++it->second;
}

void WriteFailures::Succeeded(const std::filesystem::path& file) {
    std::map<std::string, int>& unsaid = Unsaid();
    if (unsaid.empty()) return;
    const auto it = unsaid.find(file.string());
    if (it == unsaid.end()) return;
    if (it->second > 0) Log::Info(MoreFailures(it->second, it->first) + " before it was written again");
    unsaid.erase(it);
}

void WriteFailures::Flush() {
    for (const auto& [file, count] : Unsaid())
        if (count > 0) Log::Error(MoreFailures(count, file));
    Unsaid().clear();
}

} // namespace volley
