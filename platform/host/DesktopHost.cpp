/*
 * Answers the game's host calls inside the desktop process. A message text enters through
 * CallActivity, OnMessage picks an answer by its leading number, and replies go back through
 * DeliverHostCallback, so they run later from the engine's mailbox and not inside the call. The
 * device identifier and the cloud copy live in two text files under the engine's persistent data
 * path, and both are written by replacing the whole file. Start-up facts come from the locale and
 * login name unless the options override them, and are reported once per host object.
 */
#include "platform/host/DesktopHost.h"

#include "platform/engine/Engine.h"
#include "platform/host/PlayerNameSetting.h"
#include "platform/host/RecordingHost.h"
#include "platform/store/InappManager.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sstream>
#include <unistd.h>

namespace dk {

namespace {
// The few message kinds the desktop host answers (the numbering is shared with the game).
constexpr int kMsgGoogleLogin = 104;
constexpr int kMsgPurchase = 125;

// Renaming this file gives each existing player a new identifier on the next run; renaming the one
// below makes the stored cloud copy invisible to ReportStartUp.
constexpr const char* kDeviceIdFile = "host_device_id.txt";
constexpr const char* kCloudSaveFile = "host_cloud_save.txt";

// Language codes of the game's language index 0..15 (Chinese is split by region below).
constexpr std::array<const char*, 16> kLanguageCodes = {
    "en", "ko", "ja", "zh-hant", "es", "ru", "pt", "de", "fr", "zh-hans", "it", "th", "id", "vi", "hi", "tr"};

// The cast to unsigned char matters: tolower on a negative char value is undefined, and bytes
// above 127 may be negative.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An empty file counts as read and gives an empty text, so callers must check the content as well.
// When the file can't be opened, `out` keeps its old value.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

// Temporary file, flushed, renamed over the target: a crash leaves the old or the new file.
bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    // The temporary file sits beside the target because rename can replace a file only within one
    // file system.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from the first unwritten byte. On
    // failure only the temporary file is removed and the target stays as it was.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Draws 32 random hex digits and puts a dash before digits 8, 12, 16 and 20. In the finished text
// the dashes stand at 8, 13, 18 and 23, the positions IsDeviceUuid checks.
std::string NewDeviceUuid() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        int value = nibble(entropy);
        if (i == 12)
            value = 4; // version 4: random
        // Keeps the two low random bits and forces the top two to 10, so the digit is 8, 9, a or
        // b. A drawn 6 gives 8 | 2 = 10, written as 'a'.
        if (i == 16)
            value = 8 | (value & 3); // variant 10xx
        id += kHex[value];
    }
    return id;
}
} // namespace

// Only a reference to the engine is kept, so the engine must outlive this host.
DesktopHost::DesktopHost(Engine& engine, DesktopHostOptions options)
    : m_engine(engine), m_options(std::move(options)) {}

std::string DesktopHost::FilePath(const char* leaf) const {
    return m_engine.paths().persistentDataPath + "/" + leaf;
}

// Methods other than the two handled here leave just the log line.
void DesktopHost::CallActivity(const std::string& method, const std::string& text) {
    m_engine.log().Write("host " + method + ": " + text);
    if (method == host_method::kGetCSMessage) {
        OnMessage(text);
    } else if (method == host_method::kMySavedGameSave) {
        if (!WriteFileReplacing(FilePath(kCloudSaveFile), text))
            m_engine.log().Write("host: the cloud copy could not be written to " + FilePath(kCloudSaveFile));
    }
}

std::string DesktopHost::CallApp(const std::string& method) {
    m_engine.log().Write("host " + method);
    if (method == host_method::kGetNetworkCountryIso) { // a desktop has no mobile network: the locale's country
        // "ko_KR.UTF-8" answers "kr". A locale without a two-letter territory, such as "C",
        // answers an empty text, not the word "none" that the start-up report uses.
        LocaleInfo info = FromLocale(m_options.locale.empty() ? DesktopLocale() : m_options.locale);
        return info.country != "none" ? info.country : std::string();
    }
    return method == host_method::kGetDeviceUuid ? DeviceUuid() : std::string();
}

void DesktopHost::CallAppWithText(const std::string& method, const std::string& text) {
    m_engine.log().Write("host " + method + ": " + text);
}

// A text without a readable kind gives -1, which matches no case and is ignored.
void DesktopHost::OnMessage(const std::string& text) {
    switch (MessageKindOf(text)) {
    case kMsgGetMyPath:
        ReportStartUp();
        break;
    case kMsgGoogleLogin:
        DeliverHostCallback(m_engine, "hNetworkMessage", "GoogleSignResult", "-1");
        break;
    case kMsgPurchase:
        PurchasePack(MessageFirstNumberOf(text));
        break;
    default:
        break;
    }
}

void DesktopHost::ReportStartUp() {
    if (m_startUpReported)
        return;
    // Set before anything is posted, so a repeated data-folder message reports nothing more, even
    // if the cloud file has changed since.
    m_startUpReported = true;
    DeliverHostCallback(m_engine, "hNetworkMessage", "NativeNationAndLanguage", NationAndLanguageText());
    DeliverHostCallback(m_engine, "hNetworkMessage", "PlayerName",
                        m_options.playerName.empty() ? DesktopPlayerName() : m_options.playerName);
    std::string cloud;
    if (ReadFile(FilePath(kCloudSaveFile), cloud) && !cloud.empty())
        DeliverHostCallback(m_engine, "hDataManager", "NativeLoadData", cloud);
}

void DesktopHost::PurchasePack(int pack) {
    // The store wrapper's listener credits the pack when the player confirms it, as for the shop's
    // own packs; the host reports nothing itself, so a pack is never credited twice.
    InappManager* store = m_engine.Service<InappManager>();
    // Without a store the count is 0, so the range test below refuses every index and the null
    // pointer is never used. An unreadable pack number arrives as -1 and is refused too.
    const size_t packs = store ? store->ProductCodes().size() : 0;
    if (pack < 0 || static_cast<size_t>(pack) >= packs) {
        m_engine.log().Write("host: no store product for pack " + std::to_string(pack));
        return;
    }
    store->Purchase(store->ProductCodes()[static_cast<size_t>(pack)]);
}

void DesktopHost::WindowFocusGained() {
    // The posted work captures this local reference, not `this`, so it stays valid even if the
    // host is destroyed before the mailbox runs.
    Engine& engine = m_engine;
    // Quiet when no level runs: the match controller exists only in the single-player scene.
    engine.mailbox().Post(
        [&engine] { RunHostCallbackOnType(engine, "InGameButton", "onResumeCheck", "", true); });
}

// Looks in memory, then in the file, then makes a new identifier. The value in memory keeps
// answers equal for the whole session even when storing fails; the next run would then make
// another.
std::string DesktopHost::DeviceUuid() {
    if (!m_uuid.empty())
        return m_uuid;
    const std::string path = FilePath(kDeviceIdFile);
    std::string stored;
    if (ReadFile(path, stored)) {
        // The file is written with a newline at its end. Left in place, it would make the text 37
        // characters long and IsDeviceUuid would reject it.
        while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back())))
            stored.pop_back();
        if (IsDeviceUuid(stored))
            return m_uuid = stored;
        m_engine.log().Write("host: " + path + " holds no device identifier; making a new one");
    }
    m_uuid = NewDeviceUuid();
    if (!WriteFileReplacing(path, m_uuid + "\n"))
        m_engine.log().Write("host: the device identifier could not be stored in " + path);
    return m_uuid;
}

// Checks only length, dash positions and hex digits. Upper-case digits and other version digits
// pass, so such a stored identifier is kept.
bool DesktopHost::IsDeviceUuid(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string DesktopHost::NationAndLanguageText() const {
    LocaleInfo info = FromLocale(m_options.locale.empty() ? DesktopLocale() : m_options.locale);
    // The override replaces the language only; the country still comes from the locale.
    // "ko_KR.UTF-8" with language 2 gives "kr|2".
    if (m_options.language >= 0 && m_options.language < static_cast<int>(kLanguageCodes.size()))
        info.language = m_options.language;
    return info.country + "|" + std::to_string(info.language);
}

std::string DesktopHost::LoginName() {
    if (const char* user = std::getenv("USER"); user && user[0])
        return user;
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name && account->pw_name[0])
        return account->pw_name;
    return "";
}

std::string DesktopHost::DesktopPlayerName() {
    return PlayerNameSetting::Suggested(LoginName());
}

std::string DesktopHost::DesktopLocale() {
    // The first non-empty variable wins, so the order of the names is the precedence. A variable
    // set to an empty text counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}

DesktopHost::LocaleInfo DesktopHost::FromLocale(const std::string& locale) {
    // language[_TERRITORY][.codeset][@modifier]
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Both separators are accepted, so "pt_BR" and "pt-BR" give the same result. With no separator
    // the whole name is the language and the territory is empty.
    const size_t sep = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, sep));
    const std::string territory = sep == std::string::npos ? "" : Lower(name.substr(sep + 1));
    const std::string modifier =
        locale.find('@') == std::string::npos ? "" : Lower(locale.substr(locale.find('@') + 1));

    LocaleInfo info;
    // Numeric regions fail this test: "es_419" reports country "none" but still finds language 4.
    const bool alphaTerritory = territory.size() == 2 &&
                                std::isalpha(static_cast<unsigned char>(territory[0])) &&
                                std::isalpha(static_cast<unsigned char>(territory[1]));
    info.country = alphaTerritory ? territory : "none";

    std::string code = language == "in" ? "id" : language; // the old code for Indonesian
    // Chinese needs the region or modifier to choose a script: "zh_TW" becomes "zh-hant", index 3,
    // and "zh_CN" becomes "zh-hans", index 9.
    if (language == "zh") {
        const bool traditional =
            territory == "tw" || territory == "hk" || territory == "mo" || modifier == "hant";
        code = traditional ? "zh-hant" : "zh-hans";
    }
    // The position in the table is the index the game receives, so its order must not change. A
    // code that isn't listed leaves 0, English: "sv_SE" gives "se" and 0.
    for (size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (code == kLanguageCodes[i])
            info.language = static_cast<int>(i);
    return info;
}

// The engine's recording wrapper and the caller share one desktop host, so window events and game
// calls act on the same state.
std::shared_ptr<DesktopHost> InstallDesktopHost(Engine& engine, DesktopHostOptions options) {
    auto desktop = std::make_shared<DesktopHost>(engine, std::move(options));
    InstallHost(engine, std::make_shared<RecordingHost>(desktop));
    return desktop;
}

} // namespace dk
