/*
 * Binds text names to hDataManager methods in the operation registry. The strings are what callers
 * by name depend on, so a renamed method must keep its string.
 */
#include "platform/engine/Operations.h"
#include "state/hDataManager.h"

void RegisterStateOperations(dk::OperationRegistry& registry) {
    registry.Add<hDataManager>("hDataManager", "CreateObject", &hDataManager::CreateObject);
    registry.Add<hDataManager>("hDataManager", "SaveData", &hDataManager::SaveData);
    // Created has already loaded the file, so a later call by name returns at once.
    registry.Add<hDataManager>("hDataManager", "LoadData", &hDataManager::LoadData);
    // A host callback, delivered by object name with the cloud-save text.
    registry.Add<hDataManager>("hDataManager", "NativeLoadData", &hDataManager::NativeLoadData);
    registry.Add<hDataManager>("hDataManager", "SaveGiftRecvTime", &hDataManager::SaveGiftRecvTime);
}
