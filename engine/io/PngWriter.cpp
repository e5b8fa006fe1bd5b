#include "engine/io/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/io/AtomicFile.h"

namespace volley {

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BIT_DEPTH = 8;
constexpr uint8_t COLOR_TYPE_RGBA = 6;
// Deflate's stored block carries at most this many bytes (a 16-bit length).
constexpr size_t MAX_STORED_BLOCK = 65535;
// Adler-32 sums stay below 2^32 for this many bytes before they must be reduced (zlib's NMAX).
constexpr size_t ADLER_CHUNK = 5552;

// CRC-32 as PNG and zlib define it: reflected polynomial 0xEDB88320, one table lookup per byte.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> TABLE = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) crc = TABLE[(crc ^ static_cast<uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

class Adler32 {
public:
    void Add(std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            size_t count = std::min(bytes.size(), ADLER_CHUNK);
            for (size_t i = 0; i < count; ++i) {
                a += bytes[i];
                b += a;
            }
            a %= 65521u;
            b %= 65521u;
            bytes = bytes.subspan(count);
        }
    }
    void Add(uint8_t byte) { Add(std::span<const uint8_t>(&byte, 1)); }
    uint32_t Value() const { return (b << 16) | a; }

private:
    uint32_t a = 1;
    uint32_t b = 0;
};

void PutU32BigEndian(std::string& out, uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>((value >> 16) & 0xFFu);
    out += static_cast<char>((value >> 8) & 0xFFu);
    out += static_cast<char>(value & 0xFFu);
}

void PutU16LittleEndian(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFFu);
    out += static_cast<char>(value >> 8);
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
    PutU32BigEndian(out, static_cast<uint32_t>(data.size()));
    size_t crcStart = out.size();
    out += type;
    out += data;
    PutU32BigEndian(out, Crc32(std::string_view(out).substr(crcStart)));
}

// A zlib stream of the scanlines (each a filter byte 0, "none", then the row) in stored blocks.
// The scanlines are streamed into blocks as they are produced, never assembled separately.
std::string ZlibStored(int width, int height, std::span<const uint8_t> rgba) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t rawSize = (rowBytes + 1) * static_cast<size_t>(height);
    const size_t blockCount = (rawSize + MAX_STORED_BLOCK - 1) / MAX_STORED_BLOCK;
    std::string out;
    out.reserve(2 + rawSize + blockCount * 5 + 4);
    // CMF 0x78: deflate with a 32 KiB window. FLG 0x01: no dictionary, and (CMF * 256 + FLG) is a
    // multiple of 31 as the header check requires.
    out += static_cast<char>(0x78);
    out += static_cast<char>(0x01);

    Adler32 adler;
    size_t remaining = rawSize;
    size_t row = 0;
    size_t column = 0;   // 0 means the filter byte is next; 1 + n means row byte n is next
    while (remaining > 0) {
        size_t blockSize = std::min(remaining, MAX_STORED_BLOCK);
        remaining -= blockSize;
        out += static_cast<char>(remaining == 0 ? 1 : 0);   // BFINAL on the last block, BTYPE 00
        PutU16LittleEndian(out, static_cast<uint16_t>(blockSize));
        PutU16LittleEndian(out, static_cast<uint16_t>(~blockSize & 0xFFFFu));
        while (blockSize > 0) {
            if (column == 0) {
                out += '\0';
                adler.Add(uint8_t{0});
                column = 1;
                --blockSize;
                continue;
            }
            size_t take = std::min(blockSize, rowBytes + 1 - column);
            std::span<const uint8_t> bytes = rgba.subspan(row * rowBytes + (column - 1), take);
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            adler.Add(bytes);
            blockSize -= take;
            column += take;
            if (column == rowBytes + 1) {
                column = 0;
                ++row;
            }
        }
    }
    PutU32BigEndian(out, adler.Value());
    return out;
}

} // namespace

void WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("WritePng " + path.string() + ": size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    }
    const uint64_t expected = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    if (rgba.size() != expected) {
        throw std::invalid_argument("WritePng " + path.string() + ": " + std::to_string(rgba.size()) +
                                    " bytes of pixels for " + std::to_string(width) + "x" + std::to_string(height) +
                                    ", which needs " + std::to_string(expected));
    }

    std::string header;
    PutU32BigEndian(header, static_cast<uint32_t>(width));
    PutU32BigEndian(header, static_cast<uint32_t>(height));
    header += static_cast<char>(BIT_DEPTH);
    header += static_cast<char>(COLOR_TYPE_RGBA);
    header += '\0';   // compression: deflate
    header += '\0';   // filter method: adaptive, every row using filter 0
    header += '\0';   // no interlace

    std::string file(reinterpret_cast<const char*>(PNG_SIGNATURE), sizeof PNG_SIGNATURE);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", ZlibStored(width, height, rgba));
    AppendChunk(file, "IEND", {});
    WriteFileAtomically(path, file);
}

} // namespace volley
