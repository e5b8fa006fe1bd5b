#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace volley {

/// Writes little-endian integers and raw bytes to a binary stream, whatever the host's byte
/// order. The stream must outlive the writer. A failed write throws std::runtime_error
/// ("cannot write ...") at once, so a short file never passes for a whole one.
class BinaryWriter {
public:
    explicit BinaryWriter(std::ostream& stream) : out(stream) {}

    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    void WriteBytes(std::span<const uint8_t> bytes);
    /// Flushes the stream; throws like the writes.
    void Flush();

    /// Little-endian encodings into `out` (4 or 8 bytes), for code that builds records in memory.
    static void EncodeUInt32(uint32_t value, uint8_t* out);
    static void EncodeUInt64(uint64_t value, uint8_t* out);

private:
    std::ostream& out;
};

} // namespace volley
