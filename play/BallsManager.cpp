/*
 * Instance needs a current engine; the first frame starts with no ball held.
 */
#include "play/BallsManager.h"

#include "platform/engine/Engine.h"

BallsManager* BallsManager::Instance() {
    return dk::Engine::Current()->Singleton<BallsManager>("BallsManager", false);
}

void BallsManager::FirstFrame() { _isCatch = false; }
