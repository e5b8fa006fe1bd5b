#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>

namespace volley {

/// The data ended before a fixed-size value could be read.
class EndOfStreamError : public std::runtime_error {
public:
    explicit EndOfStreamError(const std::string& message) : std::runtime_error(message) {}
};

/// Reads little-endian integers and raw bytes from a binary stream, whatever the host's byte
/// order. The stream must outlive the reader. A fixed-size read that meets the end of the
/// data throws EndOfStreamError; a stream error throws std::runtime_error.
class BinaryReader {
public:
    explicit BinaryReader(std::istream& stream) : in(stream) {}

    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    /// Fills all of `out` or throws EndOfStreamError.
    void ReadExactly(std::span<uint8_t> out);
    /// Reads up to out.size() bytes; returns how many arrived (0 at the end of the data).
    size_t ReadSome(std::span<uint8_t> out);

    /// Little-endian decodings of 4 or 8 bytes.
    static uint32_t DecodeUInt32(const uint8_t* bytes);
    static uint64_t DecodeUInt64(const uint8_t* bytes);

private:
    std::istream& in;
};

} // namespace volley
