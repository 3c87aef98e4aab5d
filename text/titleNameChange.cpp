/*
 * Chooses the menu title once, at creation; with no game state the index is -1, which finds no
 * picture and hides the object.
 */
#include "text/titleNameChange.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "text/LocalisedText.h"
#include "text/Localisation.h"

#include <string>

void titleNameChange::Created() {
    std::optional<std::string_view> path = lang::TitlePicturePath(CurrentLanguageIndex());
    if (!path) {
        gameObject().SetActive(false);
        return;
    }
    dk::Image* image = gameObject().GetComponent<dk::Image>();
    if (!image)
        return;
    image->SetSprite(std::string(*path));
    // Comes after SetSprite, because the size is taken from the sprite then in place.
    image->SetNativeSize();
}
