/*
 * Gives UI tests real files to load and a short way to run an engine on them. A test adds blank
 * pictures and silent sounds to an AssetFolder, passes it to ConfigWithAssets, creates an engine
 * from the result and steps it with RunFrames. The configuration holds only the path of the
 * folder, so the AssetFolder has to stay alive while the engine uses it.
 */
#pragma once

// An engine over a temporary assets folder that tests fill with real picture and sound files.

#include "platform/engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace uitest {

class AssetFolder {
public:
    const std::string& Root() const { return m_folder.Path(); }

    // A PNG of the given size under the resource path (without extension).
    void AddPicture(const std::string& resourcePath, int width, int height) {
        const std::string file = Prepare(resourcePath + ".png");
        // Each factor is widened before multiplying, so the product is not computed in int. 0xff
        // in all four channels is opaque white.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xff);
        stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4);
    }

    // A silent 16-bit mono PCM WAV lasting the given seconds.
    void AddSound(const std::string& resourcePath, float seconds) {
        const std::string file = Prepare(resourcePath + ".wav");
        const uint32_t sampleRate = 8000, byteRate = sampleRate * 2;
        // Clearing the lowest bit keeps whole 16-bit samples: 0.0002 seconds gives 3.2 bytes, cut
        // to 3 and then to 2.
        const auto dataSize = static_cast<uint32_t>(seconds * static_cast<float>(byteRate)) & ~1u;
        std::ofstream out(file, std::ios::binary);
        // Writes the bytes in memory order, which on a little-endian host is the order WAV uses.
        auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
        // for the data header, then the samples.
        u32(36 + dataSize);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(sampleRate);
        u32(byteRate);
        u16(2);  // block align
        u16(16); // bits per sample
        out.write("data", 4);
        u32(dataSize);
        std::vector<char> silence(dataSize, 0);
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }

private:
    // Creates the parent folders, because neither writer does so itself.
    std::string Prepare(const std::string& relative) {
        const std::filesystem::path file = std::filesystem::path(m_folder.Path()) / relative;
        std::filesystem::create_directories(file.parent_path());
        return file.string();
    }
    enginetest::TempFolder m_folder;
};

inline dk::EngineConfig ConfigWithAssets(const AssetFolder& assets, int screenWidth = 720,
                                         int screenHeight = 1280) {
    dk::EngineConfig config;
    config.assetsDir = assets.Root();
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    return config;
}

constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(dk::Engine& engine, int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i)
        engine.Frame(dt);
}

} // namespace uitest
