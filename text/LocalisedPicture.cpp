/*
 * Gives an image the sprite for a language, touching the image only after a path was found.
 */
#include "text/LocalisedPicture.h"

#include "platform/ui/Image.h"
#include "text/Localisation.h"

bool SetRewardPicture(dk::Image* image, int languageIndex) {
    if (!image)
        return false;
    std::optional<std::string> path = lang::RewardPicturePath(languageIndex);
    if (!path)
        return false;
    image->SetSprite(*path);
    return true;
}
