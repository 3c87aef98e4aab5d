/*
 * Forwards game-state requests to the host by two routes: the bridge singleton, or the engine the
 * caller passes in.
 */
#include "state/StateHostLink.h"

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "state/ValueText.h"
#include "state/hDataManager.h"
#include "versus/BridgeTargets.h"
#include "versus/hNetworkMessage.h"

namespace StateHostLink {

void FetchDeviceUuid(hDataManager& record) {
    (void)record; // the bridge writes uuid and shortUUID of the record
    hNetworkMessage::getInstance()->GetUUID();
}

void SendCloudSave(dk::Engine& engine, const std::string& text) {
    dk::HostOf(engine).CallActivity(dk::host_method::kMySavedGameSave, text);
}

void RefreshStageButtons(dk::Engine& engine) {
    const bridge_target::Target& target = bridge_target::kButtonImageSet;
    engine.operations().CallOnType(engine, target.type, target.operation, "");
}

// hDataManager::Created calls this last, after LoadData, so on a new game FetchDeviceUuid has
// already gone through the bridge.
void TouchBridge(dk::Engine& engine) {
    (void)engine;
    hNetworkMessage::getInstance()->CreateObject();
}

} // namespace StateHostLink
