/*
 * Maps resource paths to files under the root folder and keeps what was loaded in a cache per
 * kind. A load checks its cache, resolves the path with the extensions for that kind, fills a
 * sprite or clip, and stores it even when the file is missing or unreadable. Callers therefore get
 * an object rather than null, and a failed path is not tried again. Templates are a separate table
 * of builders looked up by path.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Services.h"
#include "platform/image/ImageDecoder.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace dk {

namespace {
// Length in seconds of a PCM WAV file from its header; 0 when it is not one.
float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return 0.0f;
    uint32_t byteRate = 0;
    char id[4];
    uint32_t size = 0;
    // Walks the chunks, each a four-byte id and a size, until "data" is reached. "fmt " has to
    // come before it, as it supplies the byte rate.
    while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16))
                return 0.0f;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Skips what is left of the chunk, plus the pad byte that follows an odd size: a size
            // of 18 skips 2 more bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // For example, 176400 data bytes at 88200 bytes per second give 2 seconds. A zero
            // rate, also the case when no "fmt " came first, gives 0 instead of a division by
            // zero.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0.0f;
}
} // namespace

namespace {
constexpr const char* kPictureExtensions[] = {".png", ".jpg", ".jpeg"};
constexpr const char* kClipExtensions[] = {".wav", ".ogg"};
// The empty string comes last, so a name that already carries its extension is tried as it stands
// after the others.
constexpr const char* kAnyExtensions[] = {".png", ".jpg", ".jpeg", ".wav", ".ogg", ".ttf", ".txt", ""};

// Resource paths are relative names inside the assets folder: no absolute paths, no "..".
bool IsResourcePath(const std::string& path) {
    // Joining an absolute path to the root would replace the root, and ".." could climb out of it.
    // The test is on plain text, so a name like "a..b" is refused too.
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos &&
           path.find('\0') == std::string::npos;
}
} // namespace

template <size_t N>
std::string Resources::ResolveWith(const std::string& path, const char* const (&extensions)[N]) const {
    if (!IsResourcePath(path))
        return "";
    // Array order is the priority: with both ball.png and ball.jpg present, "ball" gives the PNG.
    for (const char* ext : extensions) {
        const std::filesystem::path file = std::filesystem::path(m_root) / (path + ext);
        std::error_code ec;
        // The error_code overload keeps a file system error from throwing; the candidate is then
        // simply passed over.
        if (std::filesystem::is_regular_file(file, ec))
            return file.string();
    }
    return "";
}

std::string Resources::Resolve(const std::string& path) const { return ResolveWith(path, kAnyExtensions); }

void Resources::ReportMissing(const std::string& path, const char* what) {
    // insert reports true only for a new path. Sprites and clips share this set, so a path that
    // fails as both is logged once.
    if (m_missingReported.insert(path).second)
        m_log.Warning(std::string(what) + path);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
    auto it = m_sprites.find(path);
    if (it != m_sprites.end())
        return it->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    if (!path.empty()) { // an empty path is "no picture", nothing to report
        m_requested.insert(path);
        const std::string file = ResolveWith(path, kPictureExtensions);
        DecodedImage image;
        if (file.empty()) {
            ReportMissing(path, "missing resource: ");
        } else if (!DecodeImageFile(file, image)) {
            ReportMissing(path, "unreadable picture: ");
        } else {
            sprite->width = image.width;
            sprite->height = image.height;
            sprite->rgba = std::move(image.rgba);
        }
    }
    // Failures and the empty path are cached as well, so a file added later is not noticed for a
    // path already asked for.
    m_sprites[path] = sprite;
    return sprite;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& path) {
    auto it = m_clips.find(path);
    if (it != m_clips.end())
        return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    if (!path.empty()) {
        m_requested.insert(path);
        // Only the file's place and length are noted here. WavLength gives 0 for an .ogg file,
        // which lacks the RIFF header.
        clip->filePath = ResolveWith(path, kClipExtensions);
        if (clip->filePath.empty())
            ReportMissing(path, "missing resource: ");
        else
            clip->length = WavLength(clip->filePath);
    }
    m_clips[path] = clip;
    return clip;
}

const Resources::TemplateBuilder* Resources::FindTemplate(const std::string& path) const {
    auto it = m_templates.find(path);
    // Points at the stored builder; registering the same path again replaces what it points to.
    return it == m_templates.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::TemplatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, builder] : m_templates)
        paths.push_back(path);
    return paths;
}

} // namespace dk
