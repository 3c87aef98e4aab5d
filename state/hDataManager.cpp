#include "state/hDataManager.h"

#include "platform/engine/Engine.h"
#include "platform/xml/XmlDocument.h"
#include "state/AddSaturating.h"
#include "state/CloudSave.h"
#include "state/DurableFile.h"
#include "state/GiftEventClock.h"
#include "state/SaveFile.h"
#include "state/StateHostLink.h"
#include "state/ValueText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Diamond-pack product codes of the in-app store, by index.
constexpr std::array<std::string_view, 6> kProductCodes = {
    "dunkavor_gold_2000",  "dunkavor_gold_5000",  "dunkavor_gold_10000",
    "dunkavor_gold_20000", "dunkavor_gold_50000", "dunkavor_gold_100000",
};

constexpr int kEventReviewCount = 50; // plays needed before events start
constexpr int kEventChanceInTen = 3;  // chance of a new event at a load

} // namespace

hDataManager::hDataManager() : sInappCodeList(kProductCodes.begin(), kProductCodes.end()) {}

hDataManager* hDataManager::getInstance() {
    dk::Engine* engine = dk::Engine::Current();
    return engine ? engine->Singleton<hDataManager>("hDataManager", true) : nullptr;
}

void hDataManager::Created() {
    const dk::DateTime now = engine().clock().Now();
    isFirstUse = false;
    fLeftTime = 0.0f;
    iEveryDay = 0;
    iRecentYear = now.year;
    iRecentMonth = now.month;
    iRecentDay = now.day;
    bIsEventTime = false;
    iEventTimeLeft_min = 0;
    iEventTimeLeft_sec = 0;
    bIsGiftTime = false;
    iGiftTime_min = 0;
    iGiftTime_sec = 0;
    // Before any receipt the gift moment lies far ahead: 3000-01-01 00:00:00.
    iGiftRecv_Year = 3000;
    iGiftRecv_Month = 1;
    iGiftRecv_Day = 1;
    iGiftRecv_hour = 0;
    iGiftRecv_min = 0;
    iGiftRecv_sec = 0;
    iSaveScore = 0;
    fRimSpeed = 0.4f;
    iOpenStage = 1;
    iStageOneMaxScore = iStageTwoMaxScore = iStageThreeMaxScore = 0;
    iStageFourMaxScore = iStageFiveMaxScore = iStageSixMaxScore = 0;
    iMultiTotalCount = 0;
    uuid.clear();
    shortUUID.clear();
    bIsAI = false;
    iEnemyScore = 0;
    btOppIcon.clear();
    btMyIcon.clear();
    bMyIconLoad = false;
    bOppIconLoad = false;
    isMultiConnect = false;
    bMultiIsFirst = true;
    bIsOppNationRecv = false;
    bIsRewardADLoad = false;
    bIsAgree = false;
    bIsFirst = true;
    bIsCross = false;
    bIsGoogleSign = false;
    sNation.clear();
    iLanguageCode = 0;
    sInappList.clear();
    continueCost = 100;
    continueTime = 1.0f;
    iMainMenuTapCount = 0;
    bIsFirstStart = false;
    bIsSound = true;
    isLoad = false;
    iSaveCount = 1;
    versionName = "1.0.0";

    engine().RegisterSingleton(this);
    engine().DontDestroyOnLoad(&gameObject());
    _fullPath = engine().paths().persistentDataPath + SaveFile::kFileName;
    bIsYoutube = engine().random().Range(0, 2) == 0;
    LoadData();
    StateHostLink::TouchBridge(engine());
}

void hDataManager::FirstFrame() {
    bHighScoreNew = false;
    bMultiReStart = false;
    bIsPopup = false;
    bTimeCountStart = false;
    iStageLevel = 0;
    iGoalCount = 0;
    diaContinueCount = 0;
    iUUIDRewardDiaNum = 0;
    iDestroyBallNum = 0;
    iDestroyBallNum2 = 0;
    iPurposeScore = 0;
    iStageKind = 0;
    iOppBallUp = 0;
    iOppRimUp = 0;
    iOppBonusUp = 0;
    iOppMultiWinRate = 0;
    engine().screen().sleepTimeout = -1; // never dim or sleep while the game runs
}

void hDataManager::CreateObject() {}

// --- save file --------------------------------------------------------------------------------

void hDataManager::SaveData() {
    if (_fullPath.empty()) {
        engine().log().Write("SaveData: the game state has no save path yet");
        return;
    }
    if (_saveHealth.unreadable) {
        // Whatever the file holds is worth more than what this run could write over it.
        SaveFailed("not saved: the save file could not be read at the start of this run and is kept",
                   _saveHealth.reason);
        return;
    }
    MakeUuidXmlSafe();
    std::string existing, error;
    if (ReadWholeFile(_fullPath, existing, &error) == FileReadResult::Failed)
        engine().log().Warning("save: the save file could not be read before saving (" + _fullPath +
                               "): " + error + "; writing it anew");
    SaveFile::ComposeNotes notes;
    const std::string text = SaveFile::Compose(existing, *this, &notes);
    if (const std::string left = notes.Describe(); !left.empty())
        engine().log().Warning("save: " + _fullPath + ": " + left);
    if (!WriteFileAtomically(_fullPath, text, &error))
        SaveFailed("could not write the save file", error);
    if (bIsGoogleSign)
        GooSavedGame();
}

void hDataManager::MakeUuidXmlSafe() {
    if (dk::IsXmlSafeText(uuid))
        return;
    uuid = dk::XmlSafeText(uuid);
    engine().log().Warning("save: the device identifier held characters XML does not allow (" + _fullPath +
                           "): they are dropped or replaced by U+FFFD");
}

void hDataManager::SaveFailed(const std::string& what, const std::string& reason) {
    AddSaturating(_saveHealth.failedSaves, 1);
    _saveHealth.path = _fullPath;
    _saveHealth.reason = reason;
    engine().log().Error("save: " + what + " (" + _fullPath + "): " + reason);
}

namespace {

// New-game values of the fields the save file stores (the gift receipt and uuid have none).
void SetNewGameSavedValues(hDataManager& r, const dk::DateTime& now, int32_t& saveCount) {
    r.iDiamond = 100;
    r.iCoin = 1000;
    r.iStageOneMaxScore = r.iStageTwoMaxScore = r.iStageThreeMaxScore = 0;
    r.iStageFourMaxScore = r.iStageFiveMaxScore = r.iStageSixMaxScore = 0;
    r.iToTalCleanShot = 0;
    r.iMultiPlayWinCount = 0;
    r.iMultiTotalCount = 0;
    r.bIsAgree = false;
    r.iBallNumUP = r.iRimSizeUP = r.iBonusCoinUP = 0;
    r.iOpenStage = 1;
    r.iEveryDay = 1;
    r.iRecentDay = 0;
    r.iMaxCoin = 300;
    r.iRecentMonth = now.month;
    r.iRecentYear = now.year;
    r.iReviewCount = 0;
    r.bIsSound = true;
    // The last event "ended" long ago: 2000-01-01 01:01:01.
    r.iEventEnd_Year = 2000;
    r.iEventEnd_Month = r.iEventEnd_Day = r.iEventEnd_hour = r.iEventEnd_min = r.iEventEnd_sec = 1;
    saveCount = 1;
}

} // namespace

void hDataManager::LoadData() {
    if (isLoad)
        return;
    isLoad = true;

    const dk::DateTime now = engine().clock().Now();
    // Temporaries of a write that died with its process; only this game writes the folder now.
    RemoveLeftoverTemporaries(_fullPath);
    std::string bytes, error;
    const FileReadResult read = ReadWholeFile(_fullPath, bytes, &error);
    if (read == FileReadResult::Missing) {
        isFirstUse = true;
        SetNewGameSavedValues(*this, now, iSaveCount);
        uuid.clear();
        bIsGiftTime = false;
        bIsEventTime = false;
        iGiftTime_min = 5;
        iGiftTime_sec = 0;
        iEventTimeLeft_min = 30;
        iEventTimeLeft_sec = 0;
        StateHostLink::FetchDeviceUuid(*this);
        SaveData(); // the first file, with the count 1
        iSaveCount = 2;
        return;
    }
    // A file that exists is an existing game, whole or not: whatever does not read takes its new-game
    // value. One that cannot be read at all is left as it is, and so is every save of the run.
    SetNewGameSavedValues(*this, now, iSaveCount);
    if (read == FileReadResult::Failed)
        RefuseSaves("the save file could not be read", error);
    const SaveFileReport report = SaveFile::Read(bytes, *this);
    MakeUuidXmlSafe();
    if (!report.Complete() && read == FileReadResult::Ok) {
        engine().log().Warning("save: the save file is damaged (" + _fullPath + "): " + report.Describe() +
                               "; those take their new-game values");
        KeepDamagedOriginal(bytes);
    } else if (bytes.size() > SaveFile::kMaxFileBytes) {
        engine().log().Warning("save: the save file is damaged (" + _fullPath + "): larger than " +
                               std::to_string(SaveFile::kMaxFileBytes) + " bytes; its values are read");
        KeepDamagedOriginal(bytes);
    }
    const bool uuidRead = report.documentReadable && std::find(report.missing.begin(), report.missing.end(),
                                                               "uuid") == report.missing.end();
    if (uuidRead)
        FifthDashGroup(uuid, shortUUID);
    else
        StateHostLink::FetchDeviceUuid(*this);

    // Gift state: still counting only for a receipt less than ten minutes before now; the two fields
    // hold the time since the receipt until the menu's countdown takes over.
    if (const long long left = gift_clock::SecondsLeft(*this, now); left > 0) {
        const long long elapsed = gift_clock::kGiftWaitSeconds - left;
        bIsGiftTime = false;
        iGiftTime_min = static_cast<int32_t>(elapsed / 60);
        iGiftTime_sec = static_cast<int32_t>(elapsed % 60);
    } else {
        bIsGiftTime = true;
        iGiftTime_min = 10;
        iGiftTime_sec = 0;
    }

    // Every element is read before the event is decided: a save made by a new event must write the
    // stored sound setting and the stored generation, not their defaults.
    const int32_t count = iSaveCount;
    DoubleEventTimeCompare();
    iSaveCount = count;
    AddSaturating(iSaveCount, 1); // a stored count at the top of its range stays there
}

void hDataManager::RefuseSaves(const std::string& what, const std::string& reason) {
    _saveHealth.unreadable = true;
    _saveHealth.path = _fullPath;
    _saveHealth.reason = reason;
    engine().log().Error("save: " + what + " (" + _fullPath + "): " + reason +
                         "; it is kept, nothing will be saved until this is fixed");
}

void hDataManager::KeepDamagedOriginal(const std::string& bytes) {
    const std::string copy = _fullPath + SaveFile::kDamagedSuffix;
    std::string error;
    if (WriteFileAtomically(copy, bytes, &error)) {
        engine().log().Write("LoadData: the original is kept as " + copy);
        return;
    }
    // Without its copy the original is the only record of what could not be read: it stays too.
    RefuseSaves("the damaged save file could not be kept aside", "write " + copy + ": " + error);
}

// --- cloud save -------------------------------------------------------------------------------

void hDataManager::GooSavedGame() {
    StateHostLink::SendCloudSave(engine(), CloudSave::Compose(*this));
}

void hDataManager::NativeLoadData(const std::string& data) {
    CloudSave::Values values{};
    std::string reason;
    if (!CloudSave::Parse(data, values, reason)) {
        engine().log().Write("NativeLoadData: cloud text ignored: " + reason);
        return;
    }
    if (values[CloudSave::kSaveCountIndex] < iSaveCount)
        return; // the local state is newer
    CloudSave::TakeOver(values, *this);
    SaveData();
    StateHostLink::RefreshStageButtons(engine());
}

// --- gift and event -----------------------------------------------------------------------------

void hDataManager::SaveGiftRecvTime() {
    const dk::DateTime now = engine().clock().Now();
    iGiftRecv_Year = now.year;
    iGiftRecv_Month = now.month;
    iGiftRecv_Day = now.day;
    iGiftRecv_hour = now.hour;
    iGiftRecv_min = now.minute;
    iGiftRecv_sec = now.second;
}

void hDataManager::DoubleEventTimeCompare() {
    if (iReviewCount < kEventReviewCount) {
        bIsEventTime = false;
        return;
    }
    const dk::DateTime now = engine().clock().Now();
    // An end that names no real moment counts as an event long over. A clock standing before the
    // stored event's start (set back) neither runs that event nor draws a new one.
    if (const std::optional<long long> toEnd = event_clock::SecondsToEnd(*this, now); toEnd && *toEnd >= 0) {
        bIsEventTime = *toEnd <= event_clock::kEventSeconds;
        return;
    }
    if (engine().random().Range(1, 11) > kEventChanceInTen) {
        bIsEventTime = false;
        return;
    }
    event_clock::SetEnd(*this, dk::DateTime::FromSeconds(now.ToSeconds() + event_clock::kEventSeconds));
    bIsEventTime = true;
    SaveData();
}

// --- amounts -------------------------------------------------------------------------------------

std::string hDataManager::MakeCommaNum(int64_t num) {
    const std::string plain = std::to_string(num);
    const size_t digitsFrom = num < 0 ? 1 : 0; // the sign is never followed by a separator
    std::string reversed;
    size_t copied = 0;
    for (size_t i = plain.size(); i-- > digitsFrom;) {
        if (copied > 0 && copied % 3 == 0)
            reversed += ',';
        reversed += plain[i];
        ++copied;
    }
    if (digitsFrom)
        reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string hDataManager::RemoveCommaNum(const std::string& commaNum) {
    std::string out;
    std::copy_if(commaNum.begin(), commaNum.end(), std::back_inserter(out), [](char c) { return c != ','; });
    return out;
}
