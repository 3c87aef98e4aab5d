// Every operation of the host bridge on arbitrary text, as a host (or a broken one) might call it:
// never a crash, and the rules that hold for any text.

#include "fuzz/FuzzSupport.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/host/TextCodec.h"
#include "versus/hNetworkMessage.h"

#include <vector>

namespace {

// The waiting panel on screen, so that the matching callbacks run to their end.
class WaitingPanel : public dk::Behaviour {
public:
    void activeChange(bool) {}
};

struct World {
    dk::Engine* engine;
    std::vector<std::string> operations;
};

World& TheWorld() {
    static World world = [] {
        // One engine for the whole run, never destroyed: it must outlive the engine's thread-local state.
        dk::Engine* engine = fuzzsupport::MakeEngine().release();
        dk::InstallHost(*engine, std::make_shared<dk::RecordingHost>());
        RegisterStateOperations(engine->operations());
        RegisterVersusHostOperations(engine->operations());
        engine->operations().Add<WaitingPanel>("MultiWaitingPanel", "activeChange",
                                               &WaitingPanel::activeChange);
        engine->CreateObject("WaitingPanel")->AddComponent<WaitingPanel>();
        hDataManager::getInstance();
        engine->Frame(1.0f / 60);
        return World{engine, engine->operations().OperationNames("hNetworkMessage")};
    }();
    return world;
}

int FieldsOf(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '|'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    dk::Engine& engine = *world.engine;
    engine.MakeCurrent();
    const fuzzsupport::ForgetLogAtEnd forget(engine);
    if (size == 0)
        return 0;
    const std::string& operation = world.operations[data[0] % world.operations.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const dk::OperationRegistry::Operation* found = engine.operations().Find("hNetworkMessage", operation);
    if (found->kind == dk::OperationRegistry::ArgKind::None && !text.empty())
        return 0; // an operation without an argument takes no text

    hDataManager& state = *hDataManager::getInstance();
    state.iDiamond = 1000;
    state.iCoin = 1000000;
    state.iStageKind = static_cast<int32_t>(size % 8);
    state.iOppBallUp = state.iOppRimUp = state.iOppBonusUp = state.iOppMultiWinRate = -7;
    hNetworkMessage::getInstance()->BeginMultiSearch(); // each input meets an open search, so a match start may take its stake

    if (dk::RunHostCallback(engine, "hNetworkMessage", operation, text) != 1)
        fuzzsupport::Fail("a bridge operation was not delivered");
    dk::RecordingHostOf(engine)->Clear();

    if (state.iDiamond < 1000)
        fuzzsupport::Fail("a callback took diamonds");
    if (operation == "NativeOppUpgrade" && FieldsOf(text) < 4 && state.iOppMultiWinRate != -7)
        fuzzsupport::Fail("fewer than four upgrade fields changed the opponent");
    if (operation == "NativeMultiMsg" && text.find('|') == std::string::npos && state.iCoin != 1000000)
        fuzzsupport::Fail("a match message without a bar took the stake");
    if (operation == "NativeMatchingFail" && state.iStageKind < 3 &&
        state.iOppBallUp + state.iOppRimUp + state.iOppBonusUp != 0)
        fuzzsupport::Fail("a computer opponent of stages 1 and 2 has upgrades");
    if ((operation == "OppIcon" || operation == "OppName") &&
        dk::SanitizeUtf8(std::string(state.btOppIcon.begin(), state.btOppIcon.end())).size() !=
            state.btOppIcon.size())
        fuzzsupport::Fail("the opponent's picture text is not well-formed UTF-8");
    if (operation == "GetNationFromIOS" && state.sNation != text)
        fuzzsupport::Fail("the country was not taken as sent");
    return 0;
}
