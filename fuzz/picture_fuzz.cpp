// The picture decoder on arbitrary bytes (downloaded pictures, pictures from the disk): it must never
// crash, and what it accepts must be a picture whose pixel buffer matches its size and the limit.

#include "fuzz/FuzzSupport.h"
#include "platform/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dk::DecodedImage image;
    image.width = -7; // a refusal must leave the output untouched
    if (!dk::DecodeImage(data, size, image)) {
        if (image.width != -7 || !image.rgba.empty())
            fuzzsupport::Fail("a refused picture changed the output");
        return 0;
    }
    if (image.width <= 0 || image.height <= 0)
        fuzzsupport::Fail("an accepted picture has no pixels");
    const long long pixels = static_cast<long long>(image.width) * image.height;
    if (pixels > dk::kMaxImagePixels)
        fuzzsupport::Fail("an accepted picture is over the size limit");
    if (image.rgba.size() != static_cast<size_t>(pixels) * 4)
        fuzzsupport::Fail("the pixel buffer does not match the picture's size");
    return 0;
}
