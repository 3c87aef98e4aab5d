#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace dk {

// Work handed to the game thread from other threads (JNI, ad SDK, web workers). Drained at the
// start of every frame; the only lock in the game's process lives here.
class Mailbox {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits for the next frame.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

// Seeded random source. Integers are drawn from [min, max), reals from [min, max].
class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed) { m_gen.seed(seed); }
    int Range(int min, int max);         // [min, max); returns min when max <= min
    float Range(float min, float max);   // [min, max]
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 m_gen;
};

// Calendar date and time of day as the local clock shows it.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01 00:00:00 of this civil time (no time zone arithmetic).
    long long ToSeconds() const;
    static DateTime FromSeconds(long long seconds);
    // Parses "YYYY-MM-DD HH:MM:SS"; false on anything else or an impossible date.
    static bool Parse(const std::string& text, DateTime& out);
    std::string ToString() const; // "YYYY-MM-DD HH:MM:SS"
    int DayOfWeek() const;        // 0 Sunday .. 6 Saturday
    bool operator==(const DateTime&) const = default;
};

// The local clock. The system clock reads the machine's local time; a set clock starts at the given
// time and runs on with the engine's unscaled frame time, so scripted runs are reproducible.
class Clock {
public:
    DateTime Now() const;
    double NowSeconds() const; // fractional seconds since 1970 of Now()
    void Set(const DateTime& t);
    void UseSystem();
    bool IsSet() const { return m_set; }
    void Advance(double seconds); // called by the engine once per frame

private:
    bool m_set = false;
    long long m_setAt = 0;  // seconds since 1970 of the time set
    double m_elapsed = 0.0; // seconds run since then; kept apart so that small steps add up exactly
};

// The debug log. Lines are kept (the most recent few thousand) so that tests can read them, and
// echoed to standard error when asked. Warnings and errors are lines starting "warning: " and
// "error: "; they also go, one line each, to the problem stream a front end sets.
class Log {
public:
    void Write(const std::string& line);
    void Warning(const std::string& line); // writes "warning: " + line
    void Error(const std::string& line);   // writes "error: " + line
    const std::deque<std::string>& Lines() const { return m_lines; }
    bool Contains(const std::string& fragment) const;
    void Clear() { m_lines.clear(); }
    int ErrorCount() const { return m_errors; }
    bool echo = false;
    std::ostream* problems = nullptr; // where warnings and errors are echoed (standard error in front ends)

private:
    void WriteProblem(const std::string& line);
    std::deque<std::string> m_lines;
    int m_errors = 0;
};

// Key-value settings that survive restarts: a text file in the data folder, written on Save().
class Settings {
public:
    void Open(const std::string& filePath);
    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // The stored text read as a number; the fallback when missing or not wholly a number.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetString(const std::string& key, const std::string& value) { m_values[key] = value; }
    void SetInt(const std::string& key, int value) { m_values[key] = std::to_string(value); }
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key) { m_values.erase(key); }
    void DeleteAll() { m_values.clear(); }
    bool Save() const; // false when the file could not be written

private:
    std::string m_path;
    std::map<std::string, std::string> m_values;
};

// The persistent data folder and the temporary cache folder (both created when the engine starts).
struct Paths {
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string assetsPath; // read-only resources
};

// A rectangle of the screen in pixels, origin at the bottom-left corner.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Edges included.
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

// Screen size in pixels and the screen-sleep setting.
//
// The game is laid out for a portrait design no wider than frameAspect. A screen that is relatively
// wider shows it in a centred frame of that aspect over the full height (pillarbox bands at the sides);
// a screen that is as wide or narrower (tall phones) uses the whole screen as its frame. UI canvases,
// camera rays and touches all work inside Frame().
struct Screen {
    int width = 720;
    int height = 1280;
    int sleepTimeout = -2;            // -1 never sleep, -2 system setting
    float frameAspect = 9.0f / 16.0f; // width over height of the widest frame; 0 = always the whole screen

    // Not rounded to whole pixels, so that the frame has exactly the aspect of the design.
    PixelRect Frame() const;
    // The height in pixels the portrait design takes on screen: the frame's height where the screen
    // is as wide as the design or wider, the width over frameAspect on taller screens (where the view
    // keeps the design's width and shows more above and below).
    float DesignHeight() const;
    bool IsPillarboxed() const { return Frame().width < static_cast<float>(width); }
};

// App-level services: version, opening web pages, quitting.
class Application {
public:
    std::string version = "1.0.0";
    void OpenURL(const std::string& url);
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
    std::function<void(const std::string&)> urlOpener; // set by a front end that can open pages

private:
    bool m_quitRequested = false;
    std::vector<std::string> m_openedUrls;
};

} // namespace dk
