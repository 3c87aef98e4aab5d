#pragma once

// A small world for game-state tests: a data folder, an engine with a set clock and a recording
// host, and helpers to read the save file back.

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/xml/XmlDocument.h"
#include "state/DurableFile.h"
#include "state/GameStateFields.h"
#include "state/SaveFile.h"
#include "state/game_state.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace statetest {

// Answers "getDeviceUuid" with a set text and keeps every activity call.
class RecordingHost : public dk::Host {
public:
    void CallActivity(const std::string& method, const std::string& text) override {
        activityCalls.emplace_back(method, text);
    }
    std::string CallApp(const std::string& method) override {
        appCalls.push_back(method);
        return method == "getDeviceUuid" ? deviceUuid : "";
    }
    // The texts handed to the cloud save, in order.
    std::vector<std::string> CloudSaves() const {
        std::vector<std::string> texts;
        for (const auto& [method, text] : activityCalls)
            if (method == "mySavedGameSave")
                texts.push_back(text);
        return texts;
    }
    std::string deviceUuid = "6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b";
    std::vector<std::pair<std::string, std::string>> activityCalls;
    std::vector<std::string> appCalls;
};

inline const dk::DateTime kNoon{2024, 5, 15, 12, 0, 0};

// One "run of the app": a fresh engine over the same data folder.
struct AppRun {
    std::unique_ptr<dk::Engine> engine;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();

    AppRun(const std::string& dataDir, const dk::DateTime& now, uint32_t seed = 1) {
        dk::EngineConfig config;
        config.dataDir = dataDir;
        config.cacheDir = dataDir + "/cache";
        config.seed = seed;
        engine = std::make_unique<dk::Engine>(config);
        engine->clock().Set(now);
        engine->SetService<dk::Host>(host);
        RegisterStateOperations(engine->operations());
        engine->MakeCurrent();
    }
    hDataManager& Record() {
        engine->MakeCurrent();
        return *hDataManager::getInstance();
    }
};

// Any field by name as its value text (private ones included).
inline std::string FieldText(const hDataManager& record, const std::string& name) {
    const GameStateFields::Field* field = GameStateFields::Find(name);
    EXPECT_NE(field, nullptr) << name;
    return field ? GameStateFields::Text(record, field->ref) : "";
}
inline void SetField(hDataManager& record, const std::string& name, const std::string& text) {
    const GameStateFields::Field* field = GameStateFields::Find(name);
    ASSERT_NE(field, nullptr) << name;
    ASSERT_TRUE(GameStateFields::SetText(record, field->ref, text)) << name << "=" << text;
}

inline std::string ReadText(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// The "Data" elements of a save file as (name, text), in file order; empty when unreadable.
inline std::vector<std::pair<std::string, std::string>> SavedElements(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> out;
    dk::XmlDocument doc;
    if (!doc.Parse(ReadText(path)))
        return out;
    for (const dk::XmlElement& e : doc.SelectElement("DataInfo/Data").Children())
        out.emplace_back(e.Name(), e.Text());
    return out;
}

inline std::map<std::string, std::string> SavedValues(const std::string& path) {
    std::map<std::string, std::string> out;
    for (auto& [name, text] : SavedElements(path))
        out.emplace(name, text);
    return out;
}

// A complete save file whose values differ from every new-game value. An override replaces an
// element's text ("<drop>" leaves the element out); extraElements go at the end of "Data".
inline std::string SaveFileText(const std::map<std::string, std::string>& overrides = {},
                                const std::string& extraElements = "") {
    static const std::vector<std::pair<std::string, std::string>> kValues = {
        {"Coin", "5000000000"},
        {"Diamond", "777"},
        {"BallNum", "2"},
        {"RimSize", "3"},
        {"BonusCoin", "4"},
        {"OpenStage", "5"},
        {"StageOneMaxScore", "11"},
        {"StageTwoMaxScore", "22"},
        {"StageThreeMaxScore", "33"},
        {"StageFourMaxScore", "44"},
        {"StageFiveMaxScore", "55"},
        {"StageSixMaxScore", "66"},
        {"totalCleanShot", "12"},
        {"multiWinCount", "7"},
        {"multiTotalCount", "9"},
        {"maxCoin", "6000000000"},
        {"isAgree", "True"},
        {"uuid", "0a1b2c3d-1111-2222-3333-444455556666"},
        {"EveryDay", "4"},
        {"RecentDay", "14"},
        {"RecentMonth", "5"},
        {"RecentYear", "2024"},
        {"GiftRecvYear", "2023"},
        {"GiftRecvMonth", "2"},
        {"GiftRecvDay", "3"},
        {"GiftRecvHour", "4"},
        {"GiftRecvMin", "5"},
        {"GiftRecvSec", "6"},
        {"EventEndYear", "2023"},
        {"EventEndMonth", "7"},
        {"EventEndDay", "8"},
        {"EventEndHour", "9"},
        {"EventEndMin", "10"},
        {"EventEndSec", "11"},
        {"ReviewCount", "20"},
        {"isSound", "False"},
        {"saveCount", "7"},
    };
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<DataInfo>\n  <Data>\n";
    for (const auto& [name, value] : kValues) {
        auto it = overrides.find(name);
        if (it != overrides.end() && it->second == "<drop>")
            continue;
        text += "    <" + name + ">" + (it != overrides.end() ? it->second : value) + "</" + name + ">\n";
    }
    text += extraElements + "  </Data>\n</DataInfo>\n";
    return text;
}

} // namespace statetest
