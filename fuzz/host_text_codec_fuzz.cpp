// The text codec between the game and the Android host on arbitrary bytes, read both as UTF-8 (the
// game's texts going out) and as UTF-16 units (Java strings coming in, unpaired surrogates and all):
// what comes in is always well-formed UTF-8, keeps every well-formed character, and turns each unpaired
// surrogate into U+FFFD; what goes out decodes back to the sanitised text.

#include "fuzz/FuzzSupport.h"
#include "platform/host/TextCodec.h"

#include <cstring>

namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The units with every surrogate that is not half of a pair replaced by U+FFFD.
std::u16string PairedOnly(const std::u16string& units) {
    std::u16string out;
    for (size_t i = 0; i < units.size(); ++i) {
        if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
            out += units[i];
            out += units[++i];
        } else {
            out += IsHigh(units[i]) || IsLow(units[i]) ? u'\uFFFD' : units[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string clean = dk::SanitizeUtf8(bytes);
    if (dk::SanitizeUtf8(clean) != clean)
        fuzzsupport::Fail("sanitised text is not well-formed");
    if (dk::Utf16ToUtf8(dk::Utf8ToUtf16(bytes)) != clean)
        fuzzsupport::Fail("a text sent to the host does not come back as its sanitised self");

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const std::string received = dk::Utf16ToUtf8(units);
    if (dk::SanitizeUtf8(received) != received)
        fuzzsupport::Fail("a text from the host is not well-formed UTF-8");
    if (dk::Utf8ToUtf16(received) != PairedOnly(units))
        fuzzsupport::Fail("a text from the host lost or changed a character");
    return 0;
}
