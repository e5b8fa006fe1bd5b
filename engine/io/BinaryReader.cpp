/*
 * Integer reads fetch their 4 or 8 bytes through ReadExactly, which builds on ReadSome, and then
 * assemble them with shifts.
 */
#include "engine/io/BinaryReader.h"

namespace volley {

uint32_t BinaryReader::DecodeUInt32(const uint8_t* bytes) {
    uint32_t value = 0;
    // Begins with the last byte, the most significant: 34 12 00 00 gives 0x1234.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

uint64_t BinaryReader::DecodeUInt64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

int32_t BinaryReader::ReadInt32() {
    // The cast keeps the bit pattern, so FF FF FF FF reads as -1.
    return static_cast<int32_t>(ReadUInt32());
}

uint32_t BinaryReader::ReadUInt32() {
    uint8_t bytes[4];
    ReadExactly(bytes);
    return DecodeUInt32(bytes);
}

int64_t BinaryReader::ReadInt64() {
    return static_cast<int64_t>(ReadUInt64());
}

uint64_t BinaryReader::ReadUInt64() {
    uint8_t bytes[8];
    ReadExactly(bytes);
    return DecodeUInt64(bytes);
}

size_t BinaryReader::ReadSome(std::span<uint8_t> out) {
    if (out.empty()) return 0;
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    const size_t count = static_cast<size_t>(in.gcount());
    // Only badbit counts as a stream error, since failbit also accompanies an ordinary short read.
    if (in.bad()) throw std::runtime_error("cannot read from the stream");
    // A short read sets failbit along with eofbit; clear it so that later reads report the
    // end of the data again instead of a stream error.
    if (in.eof()) in.clear(std::ios::eofbit);
    return count;
}

void BinaryReader::ReadExactly(std::span<uint8_t> out) {
    const size_t count = ReadSome(out);
    // When this throws, the bytes that did arrive have been consumed from the stream and stand at
    // the front of out.
    if (count != out.size())
        throw EndOfStreamError("unable to read beyond the end of the stream (needed " + std::to_string(out.size()) +
                               " bytes, got " + std::to_string(count) + ")");
}

} // namespace volley
