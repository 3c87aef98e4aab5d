#include "platform/image/ImageDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

// Zeroed allocations: a JPEG scan that names a Huffman table the file never defined then finds no
// code and fails, instead of reading through uninitialised tables.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
// The decoder copies zero-byte runs from empty PNG chunks with a null destination; memcpy forbids
// null even for zero bytes, so copies of nothing are skipped.
static void* CopyBytes(void* to, const void* from, size_t count) {
    return count ? std::memcpy(to, from, count) : to;
}
#define memcpy CopyBytes
// This file is built with -fwrapv (platform/CMakeLists.txt): the coefficients of a made-up JPEG
// overflow int inside the decoder, and must wrap rather than be undefined.
#include <stb/stb_image.h>
#undef memcpy

namespace dk {

namespace {

// stb_image trusts the code counts of a JPEG's Huffman tables: a table of more than 256 codes writes
// past the end of its arrays. Walks the JPEG's segments (skipping the coded data after each scan
// header) and says false when a table holds more; anything else is left to the decoder.
// The decoder takes a file for a JPEG when its first marker, after any 0xFF fill bytes, is the start
// of image; it reads bytes past the end as zeros, and so does this walk.
// Where a JPEG's segments begin, after its start of image; 0 when the bytes are no JPEG.
size_t JpegSegmentsStart(const uint8_t* b, size_t n) {
    size_t pos = 0;
    while (pos < n && b[pos] == 0xFF)
        ++pos;
    if (pos == 0 || pos >= n || b[pos] != 0xD8)
        return 0;
    return pos + 1;
}

bool JpegHuffmanTablesFit(const uint8_t* b, size_t n) {
    constexpr uint8_t kDht = 0xC4, kSos = 0xDA, kEoi = 0xD9;
    auto standalone = [](uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); };
    auto at = [b, n](size_t i) -> size_t { return i < n ? b[i] : 0; };
    size_t pos = JpegSegmentsStart(b, n);
    if (pos == 0)
        return true; // not a JPEG
    while (pos + 1 < n) {
        if (b[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF || marker == 0x00 || standalone(marker)) {
            ++pos; // fill byte, stuffed zero or restart marker
            continue;
        }
        if (marker == kEoi || pos + 3 >= n)
            return true;
        const size_t length = (static_cast<size_t>(b[pos + 2]) << 8) | b[pos + 3];
        const size_t end = std::min(n, pos + 2 + length);
        if (marker == kDht) {
            const size_t tablesEnd = pos + 2 + length;
            for (size_t p = pos + 4; p < tablesEnd && p < n;) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i)
                    codes += at(p + i);
                if (codes > 256)
                    return false;
                p += 17 + codes;
            }
        }
        pos = std::max(end, pos + 2);
        if (marker == kSos) // coded data runs to the next marker that is not a restart or a stuffed zero
            while (pos + 1 < n && !(b[pos] == 0xFF && b[pos + 1] != 0x00 && !standalone(b[pos + 1])))
                ++pos;
    }
    return true;
}

// stb_image grows its buffer for the compressed data to fit whatever length a PNG chunk claims, so
// a small file that claims a chunk of gigabytes makes it allocate that much before it finds the
// bytes missing. Walks the chunks up to the image end and says false when one claims more bytes
// than the file holds; a file without the PNG signature is left to the other readers.
bool PngChunksFit(const uint8_t* b, size_t n) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n < sizeof kSignature || std::memcmp(b, kSignature, sizeof kSignature) != 0)
        return true;
    constexpr size_t kFrame = 12; // length, type and checksum around each chunk's data
    size_t pos = sizeof kSignature;
    while (pos + 8 <= n) {
        const size_t length = (static_cast<size_t>(b[pos]) << 24) | (static_cast<size_t>(b[pos + 1]) << 16) |
                              (static_cast<size_t>(b[pos + 2]) << 8) | b[pos + 3];
        if (length > n - pos - 8)
            return false;
        if (std::memcmp(b + pos + 4, "IEND", 4) == 0)
            return true;
        pos += std::min(n - pos, kFrame + length);
    }
    return true; // a file cut off between chunks fails in the decoder without a large allocation
}

// The decoder reads a JPEG's missing coded data as zeros, so a file of a few hundred bytes that claims
// millions of pixels decodes, slowly, into a picture of nothing. Every 8 x 8 block takes at least one
// bit of coded data (its DC code), and the blocks of all components together cover at least half the
// picture (the most lopsided sampling the format allows), so a whole file holds at least one byte per
// 1024 pixels; a shorter one is cut off or made up.
bool JpegLongEnoughFor(const uint8_t* b, size_t n, int width, int height) {
    constexpr long long kPixelsPerByte = 8 * 8 * 8 * 2;
    return JpegSegmentsStart(b, n) == 0 ||
           static_cast<long long>(width) * height <= static_cast<long long>(n) * kPixelsPerByte;
}

} // namespace

bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out) {
    if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    if (!JpegHuffmanTablesFit(bytes, size) || !PngChunksFit(bytes, size))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Refuse absurd sizes before decoding: a tiny file can claim a huge picture.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > kMaxImagePixels || !JpegLongEnoughFor(bytes, size, w, h))
        return false;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool DecodeImageFile(const std::string& path, DecodedImage& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes.data(), bytes.size(), out);
}

} // namespace dk
