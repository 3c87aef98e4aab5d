#pragma once

#include "platform/engine/Behaviour.h"
#include "versus/ScoreBoard_m.h"

#include <cstddef>
#include <string>

namespace dk {
class AudioSource;
class GameObject;
class Text;
class TextField;
} // namespace dk

// The player's name on the versus tab, where the platform lets the player choose it (a
// dk::PlayerNameSetting is installed; elsewhere the host's name stands and none of this shows). The
// name is shown on the tab; a popup with a name field opens the first time the tab shows while no
// name has been chosen, and whenever the name is tapped. The confirmed name becomes `sMyName` and is
// kept for the next start.
class PlayerNameField : public dk::Behaviour {
public:
    // The versus scoreboard shows this many characters before it cuts a name.
    static constexpr size_t kMaxChars = ScoreBoard_m::kNameChars;

    dk::GameObject* nameButton = nullptr; // the name on the tab; a tap opens the field
    dk::Text* nameText = nullptr;
    dk::GameObject* namePanel = nullptr; // the popup with the field and its OK button
    dk::TextField* field = nullptr;
    dk::AudioSource* clickSource = nullptr;

    void Created() override;
    void Enabled() override;

    // The name button: the field, prefilled with the current name.
    void OpenNameField();
    // The OK button and Enter: the field's text as the name.
    void SubmitName();
    // Takes the name (cut to kMaxChars, spaces at either end dropped) as `sMyName` and keeps it; a
    // name with nothing left changes nothing and leaves the field open.
    void SetPlayerName(const std::string& name);

private:
    std::string CurrentName() const;
    void ShowName();
};
