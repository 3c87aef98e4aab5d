#include "platform/image/ImageDecoder.h"

#include <fstream>
#include <iterator>
#include <limits>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace dk {

bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out) {
    if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Refuse absurd sizes before decoding: a tiny file can claim a huge picture.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > kMaxImagePixels)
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
