#pragma once

// A small world for host-bridge tests: a data folder, an engine with the game state and the bridge,
// a recording host, and stand-ins for the behaviours of other screens that host callbacks poke.

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "state/GameStateFields.h"
#include "state/game_state.h"
#include "tests/engine/EngineTestSupport.h"
#include "versus/BridgeTargets.h"
#include "versus/hNetworkMessage.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

// Stands in for a behaviour of another screen (waiting panel, match controller ...). Each Tag is a
// type of its own, registered under one type name; its operations write "Type.Operation(arg)" to
// the shared journal, so a test sees which pokes reached a screen and in what order.
template <int Tag> class StandIn : public dk::Behaviour {
public:
    explicit StandIn(std::vector<std::string>& journal) : m_journal(journal) {}
    template <const bridge_target::Target& kTarget> void Call() {
        m_journal.push_back(std::string(kTarget.type) + "." + kTarget.operation);
    }
    template <const bridge_target::Target& kTarget> void CallWith(bool value) {
        m_journal.push_back(std::string(kTarget.type) + "." + kTarget.operation +
                            (value ? "(true)" : "(false)"));
    }

private:
    std::vector<std::string>& m_journal;
};

// Which stand-ins a case puts on screen.
enum Screen : unsigned {
    kRewardMenu = 1u << 0,      // StageSelectManager
    kStageButtons = 1u << 1,    // buttomImgChange
    kWaitingPanel = 1u << 2,    // MultiWaitingPanel
    kMatching = 1u << 3,        // matchingOpp
    kMatchController = 1u << 4, // MultiManager
    kResultPanel = 1u << 5,     // ResultPanel_m
    kEnemyScore = 1u << 6,      // EnemyScoreView_m
    kRematchButton = 1u << 7,   // ReTryBt_m
};

inline void RegisterStandIns(dk::OperationRegistry& registry) {
    namespace bt = bridge_target;
    registry.Add<StandIn<0>>(bt::kShowRewardPanel.type, bt::kShowRewardPanel.operation,
                             &StandIn<0>::Call<bt::kShowRewardPanel>);
    registry.Add<StandIn<1>>(bt::kButtonImageSet.type, bt::kButtonImageSet.operation,
                             &StandIn<1>::Call<bt::kButtonImageSet>);
    registry.Add<StandIn<2>>(bt::kActiveChange.type, bt::kActiveChange.operation,
                             &StandIn<2>::CallWith<bt::kActiveChange>);
    registry.Add<StandIn<3>>(bt::kStartMultiPlay.type, bt::kStartMultiPlay.operation,
                             &StandIn<3>::Call<bt::kStartMultiPlay>);
    registry.Add<StandIn<4>>(bt::kSetOppExit.type, bt::kSetOppExit.operation,
                             &StandIn<4>::Call<bt::kSetOppExit>);
    registry.Add<StandIn<4>>(bt::kGetBettingMoney.type, bt::kGetBettingMoney.operation,
                             &StandIn<4>::Call<bt::kGetBettingMoney>);
    registry.Add<StandIn<5>>(bt::kSetRetryFindBt.type, bt::kSetRetryFindBt.operation,
                             &StandIn<5>::Call<bt::kSetRetryFindBt>);
    registry.Add<StandIn<6>>(bt::kStartAI.type, bt::kStartAI.operation, &StandIn<6>::Call<bt::kStartAI>);
    registry.Add<StandIn<7>>(bt::kSetRecvRematch.type, bt::kSetRecvRematch.operation,
                             &StandIn<7>::Call<bt::kSetRecvRematch>);
}

// One run of the app with the real game state and bridge over a fresh data folder.
class BridgeWorld {
public:
    explicit BridgeWorld(uint32_t seed = 1);
    ~BridgeWorld();

    hDataManager& Data() { return *m_data; }
    hNetworkMessage& Bridge() { return *m_bridge; }
    dk::Engine& Engine() { return *m_engine; }
    dk::RecordingHost& Host() { return *m_host; }
    const std::string& DataDir() const { return m_folder.Path(); }
    std::string SavePath() const { return m_folder.File("BasketBallDataSave.xml"); }

    // Puts the stand-ins of `screens` on screen (one object each).
    void Show(unsigned screens);
    // Delivers a host callback as the host does (mailbox, next frame) and runs that frame.
    void Deliver(const std::string& method, const std::string& text);
    void Frame() { m_engine->Frame(1.0f / 60); }

    // Every field of the game state as its value text, plus the engine's time scale and the count of
    // scene loads, for before/after comparisons.
    std::map<std::string, std::string> Snapshot() const;
    void Set(const std::string& field, const std::string& text);

    std::vector<std::string> pokes; // journal of the stand-ins

private:
    enginetest::TempFolder m_folder;
    std::unique_ptr<dk::Engine> m_engine;
    std::shared_ptr<dk::RecordingHost> m_host;
    hDataManager* m_data = nullptr;
    hNetworkMessage* m_bridge = nullptr;
};

// The fields whose text differs between two snapshots, with their new text.
inline std::map<std::string, std::string> Changes(const std::map<std::string, std::string>& before,
                                                  const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> changed;
    for (const auto& [name, text] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != text)
            changed[name] = text;
    }
    return changed;
}

// "4142" for the bytes "AB": how the game state writes byte arrays.
inline std::string Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

inline BridgeWorld::BridgeWorld(uint32_t seed) {
    dk::EngineConfig config;
    config.dataDir = m_folder.Path();
    config.cacheDir = m_folder.File("cache");
    config.seed = seed;
    m_engine = std::make_unique<dk::Engine>(config);
    m_engine->clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
    m_host = std::make_shared<dk::RecordingHost>();
    dk::InstallHost(*m_engine, m_host);
    RegisterStateOperations(m_engine->operations());
    RegisterVersusHostOperations(m_engine->operations());
    RegisterStandIns(m_engine->operations());
    m_engine->RegisterScene(5, [](dk::Engine& e) { e.CreateObject("VersusScene"); });
    m_engine->MakeCurrent();
    m_data = hDataManager::getInstance();
    m_bridge = hNetworkMessage::getInstance();
    Frame(); // the record's first frame resets the run values; tests set theirs after it
}

inline BridgeWorld::~BridgeWorld() {
    m_engine->MakeCurrent();
}

inline void BridgeWorld::Show(unsigned screens) {
    auto put = [&](unsigned flag, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if (screens & flag)
            m_engine->CreateObject("StandIn" + std::to_string(flag))->AddComponent<T>(pokes);
    };
    put(kRewardMenu, static_cast<StandIn<0>*>(nullptr));
    put(kStageButtons, static_cast<StandIn<1>*>(nullptr));
    put(kWaitingPanel, static_cast<StandIn<2>*>(nullptr));
    put(kMatching, static_cast<StandIn<3>*>(nullptr));
    put(kMatchController, static_cast<StandIn<4>*>(nullptr));
    put(kResultPanel, static_cast<StandIn<5>*>(nullptr));
    put(kEnemyScore, static_cast<StandIn<6>*>(nullptr));
    put(kRematchButton, static_cast<StandIn<7>*>(nullptr));
}

inline void BridgeWorld::Deliver(const std::string& method, const std::string& text) {
    m_engine->MakeCurrent();
    dk::DeliverHostCallback(*m_engine, "hNetworkMessage", method, text);
    Frame();
}

inline std::map<std::string, std::string> BridgeWorld::Snapshot() const {
    std::map<std::string, std::string> values;
    for (const GameStateFields::Field& field : GameStateFields::All())
        values[std::string(field.name)] = GameStateFields::Text(*m_data, field.ref);
    values["(timeScale)"] = std::to_string(m_engine->time().timeScale);
    values["(sceneLoads)"] = std::to_string(m_engine->SceneLoadCount());
    return values;
}

inline void BridgeWorld::Set(const std::string& field, const std::string& text) {
    if (field == "(timeScale)") {
        m_engine->time().timeScale = std::stof(text);
        return;
    }
    const GameStateFields::Field* found = GameStateFields::Find(field);
    ASSERT_NE(found, nullptr) << field;
    ASSERT_TRUE(GameStateFields::SetText(*m_data, found->ref, text)) << field << "=" << text;
}

} // namespace hosttest
