// Resources by path and picture decoding: real files in a temporary assets folder; anything missing
// or broken gives an empty result and one log line, never a crash.

#include "platform/engine/Engine.h"
#include "platform/image/ImageDecoder.h"
#include "tests/engine/EngineTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A w x h picture whose pixel (x, y) is (x * 40, y * 40, 200, 255 - x), top row first.
Bytes Pixels(int w, int h) {
    Bytes rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 200,
                                     static_cast<uint8_t>(255 - x)});
    return rgba;
}

void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bytes Png(int w, int h) {
    Bytes out;
    const Bytes rgba = Pixels(w, h);
    stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

Bytes Jpeg(int w, int h) {
    Bytes out;
    const Bytes rgba = Pixels(w, h);
    stbi_write_jpg_to_func(Append, &out, w, h, 4, rgba.data(), 95);
    return out;
}

// 16-bit mono PCM at 8000 Hz: 16000 bytes per second.
Bytes Wav(uint32_t dataBytes) {
    Bytes out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

void Write(const std::string& file, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// --- decoding -----------------------------------------------------------------------------------

TEST(ImageDecoder, DecodesPngExactlyAndJpegClosely) {
    dk::DecodedImage png;
    const Bytes pngBytes = Png(3, 2);
    ASSERT_TRUE(dk::DecodeImage(pngBytes.data(), pngBytes.size(), png));
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.rgba, Pixels(3, 2));

    dk::DecodedImage jpeg;
    const Bytes jpegBytes = Jpeg(16, 8);
    ASSERT_TRUE(dk::DecodeImage(jpegBytes.data(), jpegBytes.size(), jpeg));
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_EQ(jpeg.height, 8);
    ASSERT_EQ(jpeg.rgba.size(), 16u * 8u * 4u);
    EXPECT_EQ(jpeg.rgba[3], 255); // no alpha in a JPEG
}

TEST(ImageDecoder, RefusesBrokenInputAndLeavesTheOutputAlone) {
    Bytes truncated = Png(8, 8);
    truncated.resize(truncated.size() / 2);
    Bytes garbage(300, 0x5a);
    // A valid PNG signature and header claiming a 100000 x 100000 picture, and nothing else.
    Bytes huge = Png(1, 1);
    const uint8_t size[8] = {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0};
    std::memcpy(huge.data() + 16, size, 8);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}}, {"truncated", truncated}, {"garbage", garbage}, {"huge claim", huge}};
    for (const auto& [name, bytes] : cases) {
        dk::DecodedImage out;
        out.width = 7;
        EXPECT_FALSE(dk::DecodeImage(bytes.data(), bytes.size(), out)) << name;
        EXPECT_EQ(out.width, 7) << name;
        EXPECT_TRUE(out.rgba.empty()) << name;
    }
    dk::DecodedImage out;
    EXPECT_FALSE(dk::DecodeImage(nullptr, 10, out));
    EXPECT_FALSE(dk::DecodeImageFile("/nonexistent/picture.png", out));
}

// A JPEG's coded data read past its end counts as zeros, so a header alone can claim millions of
// pixels and keep the decoder busy: a file shorter than one byte per 1024 pixels is refused, while the
// densest real JPEG, a plain colour, still decodes.
TEST(ImageDecoder, RefusesAJpegTooShortForThePixelsItClaims) {
    Bytes claim = Jpeg(16, 8);
    const uint8_t frameHeader[2] = {0xFF, 0xC0};
    const auto sof = std::search(claim.begin(), claim.end(), std::begin(frameHeader), std::end(frameHeader));
    ASSERT_NE(sof, claim.end());
    const uint8_t size[4] = {0x0F, 0xA0, 0x0F, 0xA0}; // 4000 x 4000, within the pixel limit
    std::copy(std::begin(size), std::end(size), sof + 5);
    dk::DecodedImage out;
    out.width = 7;
    EXPECT_FALSE(dk::DecodeImage(claim.data(), claim.size(), out));
    EXPECT_EQ(out.width, 7);

    Bytes plain;
    const Bytes grey(1024 * 1024 * 4, 128);
    stbi_write_jpg_to_func(Append, &plain, 1024, 1024, 4, grey.data(), 50);
    ASSERT_TRUE(dk::DecodeImage(plain.data(), plain.size(), out)) << plain.size() << " bytes";
    EXPECT_EQ(out.width, 1024);
    EXPECT_EQ(out.height, 1024);
}

// Made-up JPEGs whose coded DC values overflow int inside the decoder (the sanitizer build stopped on
// each): the sum of hundreds of maximal DC steps times an 8-bit quantiser, the same times a 16-bit
// quantiser, the same times a progressive scan's shift, and the running DC sum itself over 65 792
// blocks. Each decodes to a picture of its claimed size (noise), with defined behaviour.
TEST(ImageDecoder, JpegsWhoseCoefficientsOverflowDecodeToNoise) {
    const struct {
        const char* file;
        int width;
        int height;
    } cases[] = {
        {"fuzz/corpus/picture/0fa1b7627cf3ef79d521863d92ed29ad59792f6d", 160, 128}, // baseline, 8-bit
        {"fuzz/corpus/picture/c2a5797f8b444b7e88cb55cf9413d32538188588", 64, 64},   // baseline, 16-bit
        {"fuzz/corpus/picture/174da79fff6b4ab5176efd2928129c02e15aead1", 160, 128}, // progressive
        {"tests/engine/pictures/dc_sum_overflow.jpg", 2048, 2056},
    };
    for (const auto& c : cases) {
        dk::DecodedImage out;
        ASSERT_TRUE(dk::DecodeImageFile(std::string(DUNKAVOR_SOURCE_DIR) + "/" + c.file, out)) << c.file;
        EXPECT_EQ(out.width, c.width) << c.file;
        EXPECT_EQ(out.height, c.height) << c.file;
        EXPECT_EQ(out.rgba.size(), static_cast<size_t>(c.width) * c.height * 4) << c.file;
    }
}

// --- resources by path ----------------------------------------------------------------------------

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        Write(assets.File("UI/3_shop/shop_up_ball_lv0.png"), Png(3, 2));
        Write(assets.File("170923/ball1.jpg"), Jpeg(4, 4));
        Write(assets.File("UI/broken.png"), Bytes(64, 7));
        Write(assets.File("Audio/1.wav"), Wav(8000));
        Write(assets.File("Audio/20.ogg"), Bytes{'O', 'g', 'g', 'S'});
        Write(assets.File("secret.png"), Png(1, 1));
        dk::EngineConfig config;
        config.assetsDir = assets.Path();
        engine = std::make_unique<dk::Engine>(config);
    }
    size_t LogLinesWith(const std::string& fragment) const {
        const auto& lines = engine->log().Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    enginetest::TempFolder assets;
    std::unique_ptr<dk::Engine> engine;
};

TEST_F(ResourcesTest, PicturesLoadByPathWithoutExtensionAndAreShared) {
    auto sprite = engine->resources().LoadSprite("UI/3_shop/shop_up_ball_lv0");
    EXPECT_EQ(sprite->path, "UI/3_shop/shop_up_ball_lv0");
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->rgba, Pixels(3, 2));
    EXPECT_EQ(engine->resources().LoadSprite("UI/3_shop/shop_up_ball_lv0"), sprite);
    EXPECT_EQ(engine->resources().LoadSprite("170923/ball1")->width, 4);
    EXPECT_EQ(engine->log().Lines().size(), 0u);
}

TEST_F(ResourcesTest, MissingOrBrokenPicturesAreEmptyAndLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        auto missing = engine->resources().LoadSprite("UI/none");
        EXPECT_TRUE(missing->Empty());
        EXPECT_EQ(missing->path, "UI/none");
        EXPECT_TRUE(engine->resources().LoadSprite("UI/broken")->Empty());
        EXPECT_TRUE(engine->resources().LoadSprite("Audio/1")->Empty()); // a sound is no picture
    }
    EXPECT_EQ(LogLinesWith("missing resource: UI/none"), 1u);
    EXPECT_EQ(LogLinesWith("unreadable picture: UI/broken"), 1u);
    EXPECT_EQ(LogLinesWith("missing resource: Audio/1"), 1u);
    EXPECT_TRUE(engine->resources().LoadSprite("")->Empty()); // "no picture" is not a missing one
    EXPECT_EQ(engine->log().Lines().size(), 3u);
    EXPECT_EQ(engine->resources().Requested(), (std::set<std::string>{"Audio/1", "UI/broken", "UI/none"}));
}

TEST_F(ResourcesTest, ClipsResolveToSoundFilesWithTheirLength) {
    auto wav = engine->resources().LoadClip("Audio/1");
    EXPECT_FALSE(wav->Empty());
    EXPECT_EQ(wav->filePath, assets.File("Audio/1.wav"));
    EXPECT_FLOAT_EQ(wav->length, 0.5f);
    auto ogg = engine->resources().LoadClip("Audio/20");
    EXPECT_EQ(ogg->filePath, assets.File("Audio/20.ogg"));
    EXPECT_FLOAT_EQ(ogg->length, 0.0f); // unknown without decoding
    EXPECT_TRUE(engine->resources().LoadClip("UI/3_shop/shop_up_ball_lv0")->Empty());
    EXPECT_TRUE(engine->resources().LoadClip("Audio/99")->Empty());
    engine->resources().LoadClip("Audio/99");
    EXPECT_EQ(LogLinesWith("missing resource: Audio/99"), 1u);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheAssetsFolder) {
    const std::string outside =
        assets.Path() + "/../" + std::filesystem::path(assets.Path()).filename().string();
    for (const std::string& path : {std::string("../secret"), std::string("UI/../secret"),
                                    assets.File("secret"), outside + "/secret"}) {
        EXPECT_EQ(engine->resources().Resolve(path), "") << path;
        EXPECT_TRUE(engine->resources().LoadSprite(path)->Empty()) << path;
    }
    EXPECT_EQ(engine->resources().Resolve("secret"), assets.File("secret.png"));
}

} // namespace
