#include "state/StateHostLink.h"

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "state/ValueText.h"
#include "state/hDataManager.h"

namespace StateHostLink {

void FetchDeviceUuid(hDataManager& record) {
    record.uuid = dk::HostOf(record.engine()).CallApp("getDeviceUuid");
    FifthDashGroup(record.uuid, record.shortUUID);
}

void SendCloudSave(dk::Engine& engine, const std::string& text) {
    dk::HostOf(engine).CallActivity("mySavedGameSave", text);
}

void TouchBridge(dk::Engine& engine) {
    (void)engine; // the bridge object does not exist yet; nothing to create
}

} // namespace StateHostLink
