/*
 * Binds pairs of texts, a class name and an operation name, to member functions, so that a caller
 * holding only the texts can reach them. One call fills the given registry with the operations of
 * six classes. Nothing is run here; the methods are only stored as pointers.
 */
#include "services/StartupOperations.h"

#include "platform/engine/Operations.h"
#include "services/GdprManager.h"
#include "services/GdprPopup.h"
#include "services/GdprScene.h"
#include "services/HttpManager.h"
#include "services/ImageLoader.h"
#include "services/KessaManager.h"

// The texts are separate from the C++ names: renaming a method leaves its operation as it was,
// while changing a text breaks every caller that still uses the former one.
void RegisterStartupOperations(dk::OperationRegistry& registry) {
    // Without a continuation, as the menu's consent button and the console call them.
    registry.Add<KessaManager>("KessaManager", "ShowPrivacyOptions",
                               static_cast<void (KessaManager::*)()>(&KessaManager::ShowPrivacyOptions));
    registry.Add<KessaManager>("KessaManager", "Show",
                               static_cast<void (KessaManager::*)()>(&KessaManager::Show));
    registry.Add<KessaManager>("KessaManager", "ShowPrivacyOptionsTest",
                               &KessaManager::ShowPrivacyOptionsTestArgs);

    // The operation names here lack the "Op" that ends the method names, so callers ask for "Init"
    // and "checkGdprOn".
    registry.Add<GdprManager>("GdprManager", "Init", &GdprManager::InitOp);
    registry.Add<GdprManager>("GdprManager", "checkGdprOn", &GdprManager::checkGdprOnOp);

    registry.Add<GdprManager>("GdprManager", "setAgree", &GdprManager::setAgree);
    registry.Add<GdprManager>("GdprManager", "setDisAgree", &GdprManager::setDisAgree);
    registry.Add<GdprManager>("GdprManager", "goDetailView", &GdprManager::goDetailView);
    registry.Add<GdprManager>("GdprManager", "checkIp", &GdprManager::checkIp);

    registry.Add<GdprPopup>("GdprPopup", "setAgree", &GdprPopup::setAgree);
    registry.Add<GdprPopup>("GdprPopup", "setDisagree", &GdprPopup::setDisagree);
    registry.Add<GdprPopup>("GdprPopup", "viewDetail", &GdprPopup::viewDetail);
    registry.Add<GdprPopup>("GdprPopup", "viewSeconePage", &GdprPopup::viewSeconePage);
    registry.Add<GdprPopup>("GdprPopup", "closePopup", &GdprPopup::closePopup);
    registry.Add<GdprPopup>("GdprPopup", "LoadGdprScene", &GdprPopup::LoadGdprScene);

    registry.Add<GdprScene>("GdprScene", "setAgree", &GdprScene::setAgree);
    registry.Add<GdprScene>("GdprScene", "setDisagree", &GdprScene::setDisagree);
    registry.Add<GdprScene>("GdprScene", "viewDetail", &GdprScene::viewDetail);

    registry.Add<ImageLoader>("ImageLoader", "Start_ImageLoad", &ImageLoader::Start_ImageLoad);
    // Registered as "Get" and "Post", though the methods bound are GetArgs and PostArgs.
    registry.Add<HttpManager>("HttpManager", "Get", &HttpManager::GetArgs);
    registry.Add<HttpManager>("HttpManager", "Post", &HttpManager::PostArgs);
}
