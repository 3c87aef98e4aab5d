#pragma once

#include "platform/consent/ConsentSdk.h"
#include "platform/engine/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

// Settles the player's consent to data use through the consent SDK before advertising starts, and
// shows the consent form again on request. One per app, on its own object "KessaManager" that
// survives scene loads. Every SDK answer is handled on the game thread, and only while the manager lives.
class KessaManager : public dk::Behaviour {
public:
    using Callback = std::function<void(bool)>;

private:
    Callback mCallback; // continuation of the current start-up request
    bool mLoad = false; // a consent form is being loaded or shown

public:
    bool isEU = false; // consent applies to this player: set by every successful information update

    // The registered manager, else one found among the loaded objects, else a new object "KessaManager"
    // (surviving scene loads) carrying one.
    static KessaManager* Instance();

    // Settles consent for the start-up: updates the consent information and shows the form when
    // consent is required; calls callback once with true (ads may go on) or false. While a form is up,
    // a request that finds consent required does not call back.
    void ShowPrivacyOptions(Callback callback);
    void ShowPrivacyOptions(); // without a continuation
    // Loads and shows the form again (the menu's consent button); callback runs when it is closed.
    // Ignored while a form is being loaded or shown.
    void Show(std::function<void()> callback);
    void Show(); // without a callback
    // ShowPrivacyOptions with test settings: inside the EEA, for the one test device diviceID (the
    // device's own identifier when empty); reset first forgets the stored consent information. Nothing
    // in the game calls it.
    void ShowPrivacyOptionsTest(Callback callback, bool reset, const std::string& diviceID = "");
    // The same by name, without a continuation: "reset[|diviceID]", reset "true" or "false".
    void ShowPrivacyOptionsTestArgs(const std::string& args);

    bool IsLoadingForm() const { return mLoad; }

private:
    void RequestUpdate(const dk::ConsentRequestParameters& parameters);
    void UpdateDone();
    void Reply(bool value);
    // Wraps an SDK callback so that it runs on the game thread, in a later frame, while this manager lives.
    template <class... Args>
    std::function<void(Args...)> OnGameThread(std::type_identity_t<std::function<void(Args...)>> work);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
