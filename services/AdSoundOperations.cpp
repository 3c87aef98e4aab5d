/*
 * Binds text names to member functions of the advertising manager, the reward button and the sound
 * manager, so a caller can reach them by type name and operation name. Running it only fills the
 * registry it is given; none of the bound methods is called here.
 */
#include "services/AdSoundOperations.h"

#include "platform/ads/HouseAds.h"
#include "platform/engine/Operations.h"
#include "services/PelvarManager.h"
#include "services/RewardADBt_Main.h"
#include "services/SoundManager.h"

void RegisterAdSoundOperations(dk::OperationRegistry& registry) {
    dk::RegisterHouseAdOperations(registry); // the desktop ads' settings, for console scripts
    {
        using T = PelvarManager;
        // Type and operation strings are the key scripts use, and they need not match the method:
        // "AllView" reaches AllViewArgs and "SetMute" reaches Mute. A method can be renamed
        // freely, a string cannot.
        const std::string type = "PelvarManager";
        registry.Add<T>(type, "InitPelvar", &T::InitPelvar);
        registry.Add<T>(type, "BannerView", &T::BannerView);
        registry.Add<T>(type, "MediumView", &T::MediumView);
        registry.Add<T>(type, "ShowInterstitial", &T::ShowInterstitialOp);
        registry.Add<T>(type, "AllView", &T::AllViewArgs);
        registry.Add<T>(type, "ShowRewardAd", &T::ShowRewardAdOp);
        registry.Add<T>(type, "SetBannerInfo", &T::SetBannerInfoArgs);
        registry.Add<T>(type, "SetMediumInfo", &T::SetMediumInfoArgs);
        registry.Add<T>(type, "SetInterstitialInfo", &T::SetInterstitialInfo);
        registry.Add<T>(type, "SetRewardAdInfo", &T::SetRewardAdInfo);
        registry.Add<T>(type, "Destroy", &T::Destroy);
        registry.Add<T>(type, "callbackIDFA", &T::callbackIDFA);
    }
    registry.Add<RewardADBt_Main>("RewardADBt_Main", "ShowRewardAD", &RewardADBt_Main::ShowRewardAD);
    {
        using T = SoundManager;
        const std::string type = "SoundManager";
        registry.Add<T>(type, "PlayBGM", &T::PlayBGMPath);
        registry.Add<T>(type, "SetMute", &T::Mute);
        registry.Add<T>(type, "PlaySound", &T::PlaySoundArgs);
    }
}
