#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dk {

class Engine;
class GameObject;
class Log;

// A picture loaded by resource path. A missing or undecodable file gives an empty sprite (size 0)
// that keeps its path, so the game goes on and the log says which one (once per path).
struct Sprite {
    std::string path;   // resource path as the game names it, without extension
    int width = 0;      // pixels
    int height = 0;     // pixels
    std::vector<uint8_t> rgba; // width * height * 4 bytes, top row first
    bool Empty() const { return width == 0 || height == 0; }
};

// A sound loaded by resource path; the audio backend decodes the file itself.
struct AudioClip {
    std::string path;     // resource path
    std::string filePath; // file on disk, empty when missing
    float length = 0.0f;  // seconds, 0 when unknown
    bool Empty() const { return filePath.empty(); }
};

// Resources by path under the assets folder ("UI/3_shop/shop_up_ball_lv0" finds
// "assets/UI/3_shop/shop_up_ball_lv0.png"), and templates instantiated by path.
class Resources {
public:
    Resources(std::string root, Log& log) : m_root(std::move(root)), m_log(log) {}

    const std::string& Root() const { return m_root; }
    // Cached; every call with the same path returns the same sprite.
    std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    std::shared_ptr<const AudioClip> LoadClip(const std::string& path);
    // The file that a resource path resolves to, or "" (tries .png, .jpg, .jpeg, .wav, .ogg, .ttf,
    // .txt and the bare name). Pictures resolve only to picture files, clips only to sound files.
    // Absolute paths and paths with ".." resolve to nothing.
    std::string Resolve(const std::string& path) const;

    using TemplateBuilder = std::function<GameObject*(Engine&, GameObject* parent)>;
    void RegisterTemplate(const std::string& path, TemplateBuilder builder) { m_templates[path] = std::move(builder); }
    bool HasTemplate(const std::string& path) const { return m_templates.count(path) != 0; }
    const TemplateBuilder* FindTemplate(const std::string& path) const;
    std::vector<std::string> TemplatePaths() const;

    // Every resource path asked for so far (for the test that walks them).
    const std::set<std::string>& Requested() const { return m_requested; }

private:
    template <size_t N>
    std::string ResolveWith(const std::string& path, const char* const (&extensions)[N]) const;
    void ReportMissing(const std::string& path, const char* what); // once per path

    std::string m_root;
    Log& m_log;
    std::map<std::string, std::shared_ptr<const Sprite>> m_sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> m_clips;
    std::map<std::string, TemplateBuilder> m_templates;
    std::set<std::string> m_missingReported;
    std::set<std::string> m_requested;
};

} // namespace dk
