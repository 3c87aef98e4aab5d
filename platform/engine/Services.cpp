/*
 * Implements the engine's small services: screen framing, cross-thread mail, random numbers,
 * calendar time, the clock, the log, saved settings and URL opening. Each keeps its own state, and
 * the main link between them is that the clock builds its readings on the calendar conversions.
 * Those pass through a count of seconds since 1970 in local civil time, so no time zone enters the
 * arithmetic. Only the mailbox takes a lock; the other services expect callers not to use one
 * object from several threads at once. Settings live in memory between Open, which replaces them
 * from disk, and Save, which writes them out.
 */
#include "platform/engine/Services.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace dk {

// A 1920 x 1080 screen at aspect 0.5625 gives a frame 607.5 wide starting at x = 656.25. Negative
// sizes count as 0.
PixelRect Screen::Frame() const {
    const float w = static_cast<float>(std::max(0, width));
    const float h = static_cast<float>(std::max(0, height));
    PixelRect frame{0.0f, 0.0f, w, h};
    const float frameWidth = h * frameAspect;
    if (frameAspect <= 0.0f || frameWidth >= w)
        return frame;
    frame.width = frameWidth;
    frame.x = (w - frameWidth) * 0.5f;
    return frame;
}

float Screen::DesignHeight() const {
    const PixelRect frame = Frame();
    if (frameAspect <= 0.0f)
        return frame.height;
    // On 1080 x 2400 the frame is the whole screen, so 1080 / 0.5625 = 1920 is the smaller value
    // and wins over 2400.
    return std::min(frame.height, frame.width / frameAspect);
}

// --- Mailbox ----------------------------------------------------------------------------------

void Mailbox::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(work));
}

void Mailbox::Drain() {
    if (Pending() == 0)
        return; // an empty deque still allocates: skip it in the frames with no mail
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the whole queue in one swap keeps the lock short and fixes the batch. The work
        // then runs unlocked, so it may call Post itself; under the lock that would deadlock, as
        // the mutex is not recursive.
        batch.swap(m_queue);
    }
    for (auto& work : batch)
        work();
}

size_t Mailbox::Pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

// --- Random -----------------------------------------------------------------------------------

int Random::Range(int min, int max) {
    // Also keeps span above zero for the modulo below.
    if (max <= min)
        return min;
    // Rejection sampling on the raw generator: the same sequence on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // The largest multiple of span within the 2^32 possible draws. For span 10 it is 4294967290:
    // the six draws from there up are thrown away, since keeping them would make the results 0 to
    // 5 slightly more likely. The 64-bit types keep max - min from overflowing an int.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = m_gen();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    const double unit = static_cast<double>(m_gen()) / 4294967295.0; // [0, 1], both ends included
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

// --- DateTime ---------------------------------------------------------------------------------

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian), after H. Hinnant's algorithm.
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end. An era is 400 years, or 146097 days. For 1970-01-01: y = 1969,
    // era = 4, yoe = 369, doy = 306, doe = 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. The divisions in yoe take out the leap days before dividing by
// 365, and mp is the month counted from March = 0. Day 0 gives doe = 135080, yoe = 369, doy = 306
// and mp = 10, which is January 1; the last line then adds the year back for January and February.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// m must be 1 to 12, as it indexes the table. 1900 gets 28 days in February, 2000 gets 29.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
} // namespace

long long DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

DateTime DateTime::FromSeconds(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 leave a negative rest. For -1 second,
    // days goes from 0 to -1 and rest becomes 86399: 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
    // Exactly "YYYY-MM-DD HH:MM:SS": fixed widths, no signs, no spaces around.
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kShape - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return false;
    }
    // Needs no checks of its own: the shape test has already proved that these positions hold
    // digits.
    auto number = [&text](size_t at, size_t width) {
        int value = 0;
        for (size_t i = at; i < at + width; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    DateTime t;
    t.year = number(0, 4);
    t.month = number(5, 2);
    t.day = number(8, 2);
    t.hour = number(11, 2);
    t.minute = number(14, 2);
    t.second = number(17, 2);
    // The month is tested before DaysInMonth uses it as an index. out is written only after every
    // test passes, so a failed parse leaves the caller's value alone.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return false;
    out = t;
    return true;
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

int DateTime::DayOfWeek() const {
    const long long days = DaysFromCivil(year, month, day);
    // days % 7 lies in -6 to 6, and adding 11 makes it positive before the second modulo. Day 0
    // gives 11 % 7 = 4, Thursday; day -1 gives 3, Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

// --- Clock ------------------------------------------------------------------------------------

double Clock::NowSeconds() const {
    if (m_set)
        return static_cast<double>(m_setAt) + m_elapsed;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    const auto sub = std::chrono::duration<double>(now.time_since_epoch()).count();
    // The civil time has whole seconds only, so the fraction is taken from the system clock's own
    // count.
    return static_cast<double>(d.ToSeconds()) + (sub - std::floor(sub));
}

void Clock::Set(const DateTime& t) {
    m_set = true;
    m_setAt = t.ToSeconds();
    // Starting again from zero drops the time run since an earlier Set.
    m_elapsed = 0.0;
}

void Clock::UseSystem() { m_set = false; }

void Clock::Advance(double seconds) {
    // Ignored on the system clock, which moves by itself.
    if (m_set)
        m_elapsed += seconds;
}

DateTime Clock::Now() const {
    // Frame times are floats: 100 frames of 0.02 s add up to a hair under 2 s, which is 2 s.
    constexpr double kRounding = 1e-5; // seconds
    // NowSeconds leaves this rounding out, so it can read a hair under the second shown here.
    if (m_set)
        return DateTime::FromSeconds(m_setAt + static_cast<long long>(std::floor(m_elapsed + kRounding)));
    return DateTime::FromSeconds(static_cast<long long>(std::floor(NowSeconds())));
}

// --- Log --------------------------------------------------------------------------------------

void Log::Write(const std::string& line) {
    constexpr size_t kKeep = 4000;
    m_lines.push_back(line);
    if (m_lines.size() > kKeep)
        m_lines.pop_front();
    if (echo)
        std::cerr << line << '\n';
}

void Log::Warning(const std::string& line) {
    WriteProblem("warning: " + line);
}

void Log::Error(const std::string& line) {
    // The count is separate from the kept lines: it still includes errors whose lines were dropped
    // or cleared.
    ++m_errors;
    WriteProblem("error: " + line);
}

void Log::WriteProblem(const std::string& line) {
    Write(line);
    if (problems && !echo) // an echoing log has written it to standard error already
        *problems << line << std::endl;
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& line : m_lines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

// --- Settings ---------------------------------------------------------------------------------

namespace {
// One "key<TAB>value" line per entry; backslash escapes keep tabs and line breaks in values.
std::string Escape(const std::string& s) {
    // The backslash is escaped too, so a value holding a real backslash followed by n does not
    // come back as a line break.
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end stays as it is, and an unknown escape yields the character
        // after the backslash.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}
} // namespace

void Settings::Open(const std::string& filePath) {
    m_path = filePath;
    // Old values go even when the file can't be read; the result is then an empty set that Save
    // can still write to this path.
    m_values.clear();
    std::ifstream in(filePath);
    std::string line;
    while (std::getline(in, line)) {
        // Escape leaves no raw tab in a key, so the first tab is the separator. Lines without one
        // are skipped, and a repeated key keeps its last value.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        m_values[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

namespace {
// The whole text read as a number (no locale, no leading blanks, no trailing rest).
template <class T> bool ReadNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // "12abc" fails because reading stops early, and a number too large for T fails through ec.
    // GetInt therefore returns its fallback for "3.5".
    return !text.empty() && ec == std::errc() && stop == end;
}
} // namespace

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    int value = 0;
    return it != m_values.end() && ReadNumber(it->second, value) ? value : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    float value = 0.0f;
    return it != m_values.end() && ReadNumber(it->second, value) ? value : fallback;
}

void Settings::SetFloat(const std::string& key, float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value); // shortest text that reads back exactly
    m_values[key] = ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool Settings::Save() const {
    if (m_path.empty())
        return false;
    // Writing beside the real file and renaming at the end keeps the previous settings intact if
    // the write fails.
    const std::string temp = m_path + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [key, value] : m_values)
            out << Escape(key) << '\t' << Escape(value) << '\n';
        // Closing flushes the last buffered text, so its errors show in the fail() test.
        out.close();
        written = !out.fail();
    }
    if (written && std::rename(temp.c_str(), m_path.c_str()) == 0)
        return true;
    std::remove(temp.c_str()); // a failed write leaves no temporary behind (a full disk, a folder in the way)
    return false;
}

// --- Application ------------------------------------------------------------------------------

void Application::OpenURL(const std::string& url) {
    // Recorded even when no opener is set.
    m_openedUrls.push_back(url);
    if (urlOpener)
        urlOpener(url);
}

} // namespace dk
