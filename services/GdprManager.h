#pragma once

#include "platform/engine/Behaviour.h"

#include <array>
#include <string>

// The regional consent path: decides from the device's network country and an IP check whether the
// player is in the consent region, and keeps the player's choice in three stored settings. One per
// app, on its own object "GdprManager" that survives scene loads; a second one destroys its object.
class GdprManager : public dk::Behaviour {
public:
    // Stored settings (integers are 0 or 1).
    static constexpr const char* kCountryKey = "GDPR_COUNTRY";  // the network country as last read
    static constexpr const char* kAgreeKey = "GDPR_AGREE";      // the player agreed; default 0
    static constexpr const char* kCheckOnKey = "GDPR_CHECK_ON"; // the check is still to be made; default 1

    static constexpr const char* kIpCheckPath = "/GdprServer/euip.aspx";
    static constexpr const char* kAndroidDetailPath = "/GdprServer/aosdesc.html"; // the page this build opens
    static constexpr const char* kIosDetailPath = "/GdprServer/iosdesc.html";
    static constexpr float kIpCheckSeconds = 3.0f; // scaled game time the IP check may take

    // The consent region, in this order.
    static constexpr std::array<const char*, 31> eu_country = {
        "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
        "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

    // The IP check's address; the detail pages are on the same server (consentServer).
    std::string GDPR_IPCHECK_URL;
    std::string consentServer; // https base address, from the build's settings; "" = none

    bool isEu = false;            // the stored country is in the region list
    bool isNoCountryCode = false; // the device reported no country ("" or "null")
    bool isGDPROptionBtnOn = false;
    bool isGdprPopOn = false;
    bool isGdprIpChecking = false;
    bool isGdprIpCheckTimerEnd = false;

    GdprManager();

    // The registered manager, else one found among the loaded objects, else a new object
    // "GdprManager" carrying one (its initialisation runs at once).
    static GdprManager* Instance();

    // A second manager destroys its own object; the first registers, survives scene loads and
    // initialises.
    void Created() override;

    // Reads the network country from the host, stores it and sets the flags from it and the stored
    // settings. Returns true.
    bool Init();
    // Whether the consent popup must be shown; settles the check for a player outside the region.
    bool checkGdprOn();
    void setAgree();
    void setDisAgree();
    // Opens the detail page in the system browser.
    void goDetailView();
    // Starts the IP check of url: a GET that must answer within kIpCheckSeconds; an answer beginning
    // with "Y" puts the player in the region, anything else (or no answer in time) outside. Nothing in
    // the game's start-up calls it.
    void checkIp(const std::string& url);

    // Init and checkGdprOn by name (console, scene data): the same, their answer left out.
    void InitOp();
    void checkGdprOnOp();

    // Whether a country text is in the region list: its first two characters, ignoring case.
    static bool IsEuCountry(const std::string& country);

private:
    void setNoEu();
    dk::Sequence onGdprCheckIpTimer();
    dk::Sequence GetGdpr(std::string url);
    // Writes the two stored integers and flushes the store.
    void Store(int agree, int checkOn);
};
