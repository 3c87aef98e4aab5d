// The stored settings file (the consent choices, the house ads' settings) on arbitrary bytes: reading
// it never crashes, and what a save writes reads back as the same settings, so that no restart
// changes or loses one.

#include "fuzz/FuzzSupport.h"
#include "state/DurableFile.h"

#include <fstream>

namespace {

// The file that a save of path's settings writes.
std::string Resaved(const std::string& path) {
    dk::Settings settings;
    settings.Open(path);
    if (!settings.Save())
        fuzzsupport::Fail("the settings could not be saved");
    std::string text;
    if (ReadWholeFile(path, text) != FileReadResult::Ok)
        fuzzsupport::Fail("no settings file after a save");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::DataFolder() + "/settings.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string first = Resaved(path);
    if (Resaved(path) != first)
        fuzzsupport::Fail("saved settings did not read back the same");
    return 0;
}
