/*
 * Integer writes encode into a small local array and pass it to WriteBytes, where the stream is
 * written and checked.
 */
#include "engine/io/BinaryWriter.h"

#include <stdexcept>
#include <string>

namespace volley {

void BinaryWriter::EncodeUInt32(uint32_t value, uint8_t* bytes) {
    // The lowest byte goes first: 0x1234 becomes 34 12 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void BinaryWriter::EncodeUInt64(uint64_t value, uint8_t* bytes) {
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void BinaryWriter::WriteInt32(int32_t value) {
    // Conversion to unsigned is modulo 2^32, so -1 is stored as FF FF FF FF.
    WriteUInt32(static_cast<uint32_t>(value));
}

void BinaryWriter::WriteUInt32(uint32_t value) {
    uint8_t bytes[4];
    EncodeUInt32(value, bytes);
    WriteBytes(bytes);
}

void BinaryWriter::WriteInt64(int64_t value) {
    WriteUInt64(static_cast<uint64_t>(value));
}

void BinaryWriter::WriteUInt64(uint64_t value) {
    uint8_t bytes[8];
    EncodeUInt64(value, bytes);
    WriteBytes(bytes);
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + std::to_string(bytes.size()) + " bytes to the stream");
}

void BinaryWriter::Flush() {
    // A stream may buffer writes, so an error can surface only here; call this before relying on
    // the data having left the buffer.
    out.flush();
    if (!out) throw std::runtime_error("cannot flush the stream");
}

} // namespace volley
