/*
 * Lets the player see and change the name held in sMyName. The OK button and the field's submit
 * event both go through SubmitName to SetPlayerName, which tidies the name, stores it, closes the
 * popup and redraws the label. CurrentName supplies the text for both the label and the prefilled
 * field.
 */
#include "versus/PlayerNameField.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlayerNameSetting.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"
#include "versus/VersusPictures.h"

void PlayerNameField::Created() {
    if (field) {
        field->maxChars = kMaxChars;
        field->AddSubmitListener([this] { SubmitName(); });
    }
}

void PlayerNameField::Enabled() {
    const dk::PlayerNameSetting* setting = dk::PlayerNameSettingOf(engine());
    menu_ui::SetShown(nameButton, setting != nullptr);
    ShowName();
    // An already open popup is left alone, so being enabled again does not overwrite what the
    // player is typing.
    if (setting && !setting->Chosen() && !menu_ui::IsShown(namePanel)) {
        if (field)
            field->SetValue(CurrentName());
        menu_ui::SetShown(namePanel, true);
    }
}

void PlayerNameField::OpenNameField() {
    sound::PlayClick(clickSource);
    if (field)
        field->SetValue(CurrentName());
    menu_ui::SetShown(namePanel, true);
}

void PlayerNameField::SubmitName() {
    if (field)
        SetPlayerName(field->Value());
}

void PlayerNameField::SetPlayerName(const std::string& name) {
    dk::PlayerNameSetting* setting = dk::PlayerNameSettingOf(engine());
    // Without an installed setting the name is only tidied here, and sMyName alone holds it.
    const std::string kept = setting ? setting->Choose(name) : dk::PlayerNameSetting::Tidy(name, kMaxChars);
    if (kept.empty())
        return;
    sound::PlayClick(clickSource);
    hDataManager::getInstance()->sMyName = kept;
    menu_ui::SetShown(namePanel, false);
    ShowName();
}

// A name in sMyName takes precedence over the setting's own; with neither, the result is empty.
std::string PlayerNameField::CurrentName() const {
    const std::string& reported = hDataManager::getInstance()->sMyName;
    if (!reported.empty())
        return dk::PlayerNameSetting::Tidy(reported, kMaxChars);
    const dk::PlayerNameSetting* setting = dk::PlayerNameSettingOf(engine());
    return setting ? setting->Name() : "";
}

void PlayerNameField::ShowName() {
    if (nameText)
        nameText->text = versus_ui::ShortName(CurrentName(), kMaxChars);
}
