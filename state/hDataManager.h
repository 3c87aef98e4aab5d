#pragma once

#include "platform/engine/Behaviour.h"
#include "state/SaveHealth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dk {
class OperationRegistry;
}

struct GameStateFields;

// The game state: every value that outlives one screen. One instance per run of the app, on its own
// object "hDataManager" that survives scene loads; other behaviours read and write the fields directly
// and call SaveData after changing a lasting value.
class hDataManager : public dk::Behaviour {
public:
    hDataManager();

    bool isFirstUse = false; // no save file existed when this run loaded
private:
    std::string _fullPath; // persistent data folder + "/BasketBallDataSave.xml"
public:
    int64_t iCoin = 0;
    int32_t iDiamond = 0;
    int32_t iStageLevel = 0; // level of the running challenge, 1 for its first; 0 outside a run
    float fLeftTime = 0.0f;  // seconds left on the level or versus clock
    int32_t iPurposeScore = 0;
    int32_t iStageKind = 0; // 1..6; 0 when none is chosen
    int32_t iEveryDay = 0;  // day of the daily-reward cycle whose reward comes next, 1..7
    int32_t iRecentYear = 0;
    int32_t iRecentMonth = 0;
    int32_t iRecentDay = 0;
    int32_t iReviewCount = 0;
    bool bIsEventTime = false;
    int32_t iEventTimeLeft_min = 0;
    int32_t iEventTimeLeft_sec = 0;
    int32_t iEventEnd_Year = 0;
    int32_t iEventEnd_Month = 0;
    int32_t iEventEnd_Day = 0;
    int32_t iEventEnd_hour = 0;
    int32_t iEventEnd_min = 0;
    int32_t iEventEnd_sec = 0;
    bool bIsGiftTime = false;
    int32_t iGiftTime_min = 0;
    int32_t iGiftTime_sec = 0;
    int32_t iGiftRecv_Year = 0;
    int32_t iGiftRecv_Month = 0;
    int32_t iGiftRecv_Day = 0;
    int32_t iGiftRecv_hour = 0;
    int32_t iGiftRecv_min = 0;
    int32_t iGiftRecv_sec = 0;
    int32_t iDestroyBallNum = 0; // ball 1..7 left out of the rack; 0 = none
    int32_t iDestroyBallNum2 = 0;
    int32_t iDestroyBallNum3 = 0;
    int32_t iSaveScore = 0; // run score carried into the next level
    int32_t iGoalCount = 0;
    float fRimSpeed = 0.0f;   // speed factor of the rim movement
    int32_t iRimSizeUP = 0;   // 0..3
    int32_t iBallNumUP = 0;   // 0..3
    int32_t iBonusCoinUP = 0; // 0..5
    int32_t iOpenStage = 0;   // highest unlocked stage, 1..6
    int32_t iStageOneMaxScore = 0;
    int32_t iStageTwoMaxScore = 0;
    int32_t iStageThreeMaxScore = 0;
    int32_t iStageFourMaxScore = 0;
    int32_t iStageFiveMaxScore = 0;
    int32_t iStageSixMaxScore = 0;
    int32_t iToTalCleanShot = 0;
    int32_t iMultiPlayWinCount = 0;
    int32_t iMultiTotalCount = 0;
    int64_t iMaxCoin = 0; // highest coin balance reported to the coin leaderboard
    std::string uuid;
    std::string shortUUID; // fifth "-" group of uuid
    bool bIsAI = false;
    int32_t iEnemyScore = 0;
    std::string sOppName;
    std::string sOppNation;
    std::string sMyName;
    std::vector<uint8_t> btOppIcon;
    std::vector<uint8_t> btMyIcon;
    bool bMyIconLoad = false;
    bool bOppIconLoad = false;
    bool isMultiConnect = false;
    bool bMultiIsFirst = false;
    bool bIsOppNationRecv = false;
    int32_t iOppBallUp = 0;
    int32_t iOppRimUp = 0;
    int32_t iOppBonusUp = 0;
    int32_t iOppMultiWinRate = 0; // percent
    bool bSendReMatch = false;
    bool bRecvReMatch = false;
    bool bIsRewardADLoad = false;
    bool bIsAgree = false;
    bool bIsFirst = false;
    bool bIsCross = false;
    bool bIsGoogleSign = false; // while set, every save also goes to the cloud
    bool bIsPopup = false;
    bool bTimeCountStart = false;
    bool bIsYoutube = false;
    std::string sNation;
    int32_t iLanguageCode = 0;
    bool bMultiReStart = false;
    std::vector<std::string> sInappList;
    std::vector<std::string> sInappCodeList; // the six diamond-pack product codes, index 0..5
    bool bHighScoreNew = false;
    int32_t continueCost = 0;  // diamonds
    float continueTime = 0.0f; // fraction of the continue countdown left, 1 down to 0
    int32_t iMainMenuTapCount = 0;
    bool bIsFirstStart = false;
    bool bIsSound = false;

private:
    bool isLoad = false;    // the save file has been read in this run
    int32_t iSaveCount = 0; // save generation: loaded count + 1
public:
    int32_t diaContinueCount = 0;
    int32_t iUUIDRewardDiaNum = 0;
    std::string versionName;

    // The one record: the registered instance, else one found among the loaded objects, else a new
    // object "hDataManager" carrying a new record (created, loaded and registered at once). Null only
    // when no engine is current on this thread.
    static hDataManager* getInstance();

    void Created() override;
    void FirstFrame() override;

    // Does nothing; callers use it to force the record into existence through getInstance.
    void CreateObject();
    // Writes the save file from memory (atomically), then the cloud copy when signed in.
    void SaveData();
    // Reads the save file once per run, or starts a new game when there is none.
    void LoadData();
    // Cloud-save restore called by the host with the "|"-joined text.
    void NativeLoadData(const std::string& data);
    // Stamps the current local date and time into the six iGiftRecv_ fields (no save).
    void SaveGiftRecvTime();

    // Whether this run could read its save file and whether its saves reached the disk.
    const SaveHealth& saveHealth() const { return _saveHealth; }

    // 1234567 -> "1,234,567"; a minus sign stays in front.
    static std::string MakeCommaNum(int64_t num);
    // Removes every ",".
    static std::string RemoveCommaNum(const std::string& commaNum);

private:
    friend struct GameStateFields;

    void GooSavedGame();
    void DoubleEventTimeCompare();
    void RefuseSaves(const std::string& what, const std::string& reason);
    void MakeUuidXmlSafe();
    void KeepDamagedOriginal(const std::string& bytes);
    void SaveFailed(const std::string& what, const std::string& reason);

    SaveHealth _saveHealth;
};

// Registers SaveData, LoadData, NativeLoadData, SaveGiftRecvTime and CreateObject of "hDataManager".
void RegisterStateOperations(dk::OperationRegistry& registry);
