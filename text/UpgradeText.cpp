#include "text/UpgradeText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "text/LocalisedText.h"

#include <array>
#include <utility>

void UpgradeText::FirstFrame() {
    const int languageIndex = CurrentLanguageIndex();
    const std::array<std::pair<dk::GameObject*, const lang::Message*>, 3> texts = {{
        {_ballUpText, &lang::kBallUpText},
        {_sizeUpText, &lang::kSizeUpText},
        {_bonusText, &lang::kBonusText},
    }};
    for (const auto& [object, message] : texts) {
        // A missing object or text element stops here, like any operation that meets a missing object.
        dk::Text* text = object ? object->GetComponent<dk::Text>() : nullptr;
        if (!text)
            return;
        SetLocalisedText(text, *message, languageIndex);
    }
}
