/*
 * Works out whether the player must be asked for consent and stores the answer. Created settles
 * which instance stays, then Init fills the flags from the device's country and the stored
 * settings. Either checkGdprOn, from the country, or checkIp, from a server's answer, then raises
 * isGdprPopOn or settles the player as outside through setNoEu. The IP check is a race between two
 * sequences that share isGdprIpChecking and isGdprIpCheckTimerEnd.
 */
#include "services/GdprManager.h"

#include "dunkavor/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/net/WebClient.h"

#include <cctype>
#include <memory>

namespace {
constexpr const char* kClassName = "GdprManager";
}

GdprManager::GdprManager()
    : GDPR_IPCHECK_URL(std::string(build_settings::kConsentServer) + kIpCheckPath),
      consentServer(build_settings::kConsentServer) {}

GdprManager* GdprManager::Instance() {
    return dk::Engine::Current()->Singleton<GdprManager>(kClassName, false);
}

void GdprManager::Created() {
    // A duplicate leaves before Init, so it neither registers itself nor writes the settings.
    GdprManager* registered = engine().RegisteredSingleton<GdprManager>();
    if (registered && registered != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().RegisterSingleton(this);
    engine().DontDestroyOnLoad(&gameObject());
    Init();
}

bool GdprManager::Init() {
    isEu = isNoCountryCode = isGDPROptionBtnOn = isGdprPopOn = isGdprIpChecking = isGdprIpCheckTimerEnd =
        false;
    dk::Settings& settings = engine().settings();
    settings.SetString(kCountryKey, dk::HostOf(engine()).CallApp(dk::host_method::kGetNetworkCountryIso));
    if (!settings.Save())
        engine().log().Write(std::string(kClassName) + " - the settings could not be stored");
    // The option flag starts on only for a player who has already agreed; checkGdprOn can raise it
    // later.
    isGDPROptionBtnOn = settings.GetInt(kAgreeKey, 0) != 0;
    const std::string country = settings.GetString(kCountryKey);
    isEu = IsEuCountry(country);
    // The host may answer with the text "null". IsEuCountry reads that as "NU", which is not in
    // the list, so isEu stays false as well.
    isNoCountryCode = country == "null" || country.empty();
    isGdprPopOn = false;
    return true;
}

void GdprManager::InitOp() {
    Init();
}

void GdprManager::checkGdprOnOp() {
    checkGdprOn();
}

// Only two characters are compared, so "gb" matches "GB" and "DEU" matches "DE". The cast to
// unsigned char is needed because toupper is undefined for negative values.
bool GdprManager::IsEuCountry(const std::string& country) {
    if (country.size() < 2)
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(country[0])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(country[1])));
    for (const char* code : eu_country)
        if (code[0] == first && code[1] == second)
            return true;
    return false;
}

// A stored 0 means the matter is settled and ends the call with the flags untouched. An unknown
// country counts as outside: setNoEu stores that 0, so the next call returns at once.
bool GdprManager::checkGdprOn() {
    if (engine().settings().GetInt(kCheckOnKey, 1) == 0)
        return false;
    if (!isNoCountryCode && isEu) {
        isGDPROptionBtnOn = true;
        isGdprPopOn = true;
        return true;
    }
    setNoEu();
    return false;
}

void GdprManager::Store(int agree, int checkOn) {
    dk::Settings& settings = engine().settings();
    settings.SetInt(kAgreeKey, agree);
    settings.SetInt(kCheckOnKey, checkOn);
    if (!settings.Save())
        engine().log().Write(std::string(kClassName) + " - the settings could not be stored");
}

void GdprManager::setAgree() {
    Store(1, 0);
    isGDPROptionBtnOn = true;
}

// Leaves the check on, unlike setAgree and setNoEu, so checkGdprOn can ask this player again.
void GdprManager::setDisAgree() {
    Store(0, 1);
    isGDPROptionBtnOn = false;
}

void GdprManager::setNoEu() {
    Store(0, 0);
    isGDPROptionBtnOn = false;
}

void GdprManager::goDetailView() {
    if (consentServer.empty()) {
        engine().log().Write(std::string(kClassName) +
                             " - no consent server: the detail page cannot be opened");
        return;
    }
    engine().app().OpenURL(consentServer + kAndroidDetailPath);
}

void GdprManager::checkIp(const std::string& url) {
    // A new check replaces one still running, so an old time-out cannot end the new check.
    StopSequence("onGdprCheckIpTimer");
    StopSequence("GetGdpr");
    isGdprIpChecking = true;
    isGdprIpCheckTimerEnd = false;
    StartSequence("onGdprCheckIpTimer", onGdprCheckIpTimer());
    StartSequence("GetGdpr", GetGdpr(url));
}

// If the answer came first, isGdprIpChecking is already false and the timer does nothing.
// Otherwise it raises isGdprIpCheckTimerEnd, which makes GetGdpr drop the answer when it comes:
// one arriving after 2 seconds counts, one after 5 does not.
dk::Sequence GdprManager::onGdprCheckIpTimer() {
    co_await dk::WaitSeconds{kIpCheckSeconds};
    if (!isGdprIpChecking)
        co_return;
    isGdprIpChecking = false;
    isGdprIpCheckTimerEnd = true;
    setNoEu();
}

// Takes url by value because the sequence goes on after checkIp has returned and its caller's
// string may be gone.
dk::Sequence GdprManager::GetGdpr(std::string url) {
    std::shared_ptr<dk::WebRequest> request = dk::WebClientOf(engine()).Get(url);
    dk::WaitUntil finished{[request] { return request->IsDone(); }}; // named: see WaitUntil
    co_await std::move(finished);
    isGdprIpChecking = false;
    if (!isGdprIpCheckTimerEnd) { // a late answer is ignored
        if (!request->Succeeded()) {
            engine().log().Write(std::string(kClassName) + " - IP check failed: " + request->error());
            setNoEu();
        } else if (!request->text().empty() && request->text()[0] == 'Y') {
            isGDPROptionBtnOn = true;
            isGdprPopOn = true;
        } else {
            setNoEu();
        }
    }
    request.reset(); // released in every case
}
