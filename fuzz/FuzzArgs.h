#pragma once
// Turns one fuzz input into an argument list for the command-line targets: one argument per
// line ('\n' ends an argument; a last line without one still counts). So "a\n\nb" is three
// arguments, the middle one empty, and the seed files stay readable text.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzzargs {

inline std::vector<std::string> Split(std::span<const uint8_t> data) {
    std::vector<std::string> args;
    std::string current;
    for (const uint8_t byte : data) {
        if (byte == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(byte);
        }
    }
    if (!current.empty()) args.push_back(current);
    return args;
}

} // namespace fuzzargs
