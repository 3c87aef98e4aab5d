#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dk {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first
};

// Largest picture decoded, in pixels (64 MiB of RGBA); larger claims are refused unread.
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// Decodes PNG or JPEG bytes into RGBA. Returns false (and leaves out untouched) on anything else,
// truncated or corrupt data included.
bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out);
bool DecodeImageFile(const std::string& path, DecodedImage& out);

} // namespace dk
