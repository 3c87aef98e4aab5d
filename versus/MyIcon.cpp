/*
 * Loads the player's picture from the data folder once, on creation, and shows it, hides the slot
 * or keeps the scene's image by the outcome. A file written later is not picked up by this object.
 */
#include "versus/MyIcon.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "versus/VersusPictures.h"

namespace {
constexpr const char* kMyPictureFile = "/myIconTxt.png";
}

void MyIcon::Created() {
    const versus_ui::PictureFile file =
        versus_ui::LoadPictureFile(engine().paths().persistentDataPath + kMyPictureFile);
    switch (file.outcome) {
    case versus_ui::PictureFile::Outcome::Missing:
        gameObject().SetActive(false);
        break;
    case versus_ui::PictureFile::Outcome::Undecodable:
        engine().log().Write(std::string("player picture does not decode: ") + kMyPictureFile);
        break;
    case versus_ui::PictureFile::Outcome::Decoded:
        if (auto* image = gameObject().GetComponent<dk::Image>())
            image->sprite = file.sprite; // the whole picture, centred on the slot
        break;
    }
}
