#pragma once
// Files of tests/data/save, made by make_vectors.sh with the openssl command line.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace savetest {

inline std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(VOLLEY_TEST_DATA) / "save" / name;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// The pass phrase the vectors were made with: test data, never the game's setting.
inline std::string VectorPassphrase() {
    std::string text = ReadBytes(DataFile("passphrase.txt"));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace savetest
