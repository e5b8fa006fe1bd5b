/*
 * Checks the PNG writer by taking its output apart with a small independent reader. ReadChunks
 * splits the file into chunks, InflateStored unwraps the image data, and the two reference
 * checksums confirm what the writer stored. The result is compared with scanlines built straight
 * from the source pixels. The reader handles nothing but uncompressed deflate blocks, so a writer
 * that began to compress would fail here.
 */
#include "engine/io/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AtomicFile.h"

namespace volley {
namespace {

// Bit by bit, deliberately unlike the writer's table, so that one cannot hide the other's mistake.
uint32_t ReferenceCrc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in just when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t ReferenceAdler32(std::string_view bytes) {
    uint64_t a = 1;
    uint64_t b = 0;
    for (char c : bytes) {
        // Reducing both sums after each byte keeps them below 65521, so b fits the upper 16 bits
        // and a the lower 16.
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return static_cast<uint32_t>((b << 16) | a);
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    // The cast to uint8_t comes first because char may be signed, and a byte such as 0xFF would
    // otherwise spread ones over the upper bits. The caller makes sure that four bytes are there.
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

uint32_t LittleEndian16(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

struct Chunk {
    std::string type;
    std::string data;
    uint32_t crc;
};

std::vector<Chunk> ReadChunks(std::string_view png) {
    std::vector<Chunk> chunks;
    // The first 8 bytes are the PNG signature, which the caller checks.
    size_t at = 8;
    // A chunk has 12 bytes besides its data: 4 for the length, 4 for the type and 4 for the
    // checksum.
    while (at + 12 <= png.size()) {
        uint32_t length = BigEndian32(png, at);
        // A length that runs past the end stops the walk, and the check after the loop then
        // reports the bytes left over.
        if (at + 12 + length > png.size()) break;
        chunks.push_back({std::string(png.substr(at + 4, 4)), std::string(png.substr(at + 8, length)),
                          BigEndian32(png, at + 8 + length)});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
    return chunks;
}

// Undoes a zlib stream made only of stored blocks; any other block type fails the test.
std::string InflateStored(std::string_view zlib) {
    EXPECT_EQ(static_cast<uint8_t>(zlib[0]) & 0x0F, 8) << "compression method deflate";
    EXPECT_EQ((static_cast<uint8_t>(zlib[0]) * 256 + static_cast<uint8_t>(zlib[1])) % 31, 0) << "header check";
    EXPECT_EQ(static_cast<uint8_t>(zlib[1]) & 0x20, 0) << "no preset dictionary";
    std::string out;
    size_t at = 2;
    bool bFinal = false;
    while (!bFinal && at + 5 <= zlib.size()) {
        uint8_t header = static_cast<uint8_t>(zlib[at]);
        // Bit 0 marks the last block and the next two bits hold its type, where 0 means stored.
        bFinal = (header & 1) != 0;
        EXPECT_EQ((header >> 1) & 3, 0) << "not a stored block";
        uint32_t length = LittleEndian16(zlib, at + 1);
        // A length of 5 is stored as 0x0005 followed by 0xFFFA, and the two combine to 0xFFFF.
        EXPECT_EQ(length ^ LittleEndian16(zlib, at + 3), 0xFFFFu) << "NLEN is not the complement of LEN";
        // The loop condition keeps at + 5 within the data, as substr throws for a start past the
        // end. A block that is cut short yields fewer bytes.
        out.append(zlib.substr(at + 5, length));
        at += 5 + length;
    }
    EXPECT_TRUE(bFinal) << "no final block";
    EXPECT_EQ(at + 4, zlib.size()) << "the Adler-32 trailer must end the stream";
    if (at + 4 <= zlib.size()) {
        EXPECT_EQ(BigEndian32(zlib, at), ReferenceAdler32(out));
    }
    return out;
}

class PngWriterTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device entropy;
        do {
            dir = std::filesystem::temp_directory_path() / ("volley-png-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(dir));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
};

// Tests the reference code itself, since a mistake in it would make the comparisons below
// worthless.
TEST(PngWriterReference, ChecksumHelpersMatchKnownValues) {
    EXPECT_EQ(ReferenceCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ReferenceAdler32("Wikipedia"), 0x11E60398u);
}

TEST_F(PngWriterTest, WritesAValidUncompressedRgbaPng) {
    struct Case { int width, height; };
    // A row of 64 pixels takes 64 * 4 bytes and a filter byte, 257 in all. 255 such rows give
    // 65535 bytes, and 256 rows give 65792.
    const Case cases[] = {
        {1, 1},
        {3, 2},
        {64, 255},   // scanlines fill exactly one 65535-byte stored block
        {64, 256},   // one byte row more than a block holds
        {300, 220},  // several blocks, rows split across block boundaries
        {2400, 2},   // rows long enough to overflow an unreduced Adler-32 sum
    };
    for (Case c : cases) {
        std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4);
        // i * 7 alone repeats every 256 bytes, which is exactly one row of 64 pixels. The slow
        // term i / 997 makes rows differ, so that swapped rows are noticed.
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 997);
        const std::filesystem::path path =
            dir / ("image-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
        WritePng(path, c.width, c.height, rgba);
        const std::string png = ReadWholeFile(path).value();
        SCOPED_TRACE(path.filename().string());

        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        std::vector<Chunk> chunks = ReadChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        for (const Chunk& chunk : chunks) EXPECT_EQ(chunk.crc, ReferenceCrc32(chunk.type + chunk.data)) << chunk.type;
        EXPECT_EQ(chunks[2].crc, 0xAE426082u);   // every PNG ends with these bytes

        const std::string& header = chunks[0].data;
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(BigEndian32(header, 0), static_cast<uint32_t>(c.width));
        EXPECT_EQ(BigEndian32(header, 4), static_cast<uint32_t>(c.height));
        // The length is given because the text holds zero bytes.
        EXPECT_EQ(header.substr(8), std::string("\x08\x06\x00\x00\x00", 5))
            << "depth 8, RGBA, deflate, filter 0, no interlace";

        std::string expected;
        const size_t rowBytes = static_cast<size_t>(c.width) * 4;
        for (int y = 0; y < c.height; ++y) {
            // Each row starts with filter type 0, meaning that its bytes are stored unchanged.
            expected += '\0';
            expected.append(reinterpret_cast<const char*>(rgba.data()) + y * rowBytes, rowBytes);
        }
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings, up to 264220
        // bytes each.
        EXPECT_TRUE(InflateStored(chunks[1].data) == expected) << "scanlines differ";
    }
}

TEST_F(PngWriterTest, RejectsSizesThatDoNotMatchThePixels) {
    const std::vector<uint8_t> pixels(16);
    struct Case { int width, height; };
    // The 16 bytes fit a 2x2 image. -2 times -2 gives the same product, so the sign needs its own
    // check, and 65536 * 65536 * 4 would wrap to 0 in 32 bits.
    const Case cases[] = {{0, 4}, {4, 0}, {-2, -2}, {2, 1}, {4, 4}, {65536, 65536}};
    for (Case c : cases) {
        EXPECT_THROW(WritePng(dir / "bad.png", c.width, c.height, pixels), std::invalid_argument)
            << c.width << "x" << c.height;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    EXPECT_NO_THROW(WritePng(dir / "good.png", 2, 2, pixels));
}

} // namespace
} // namespace volley
