/*
 * Makes image methods callable by type and method name, then has the audio and animation modules
 * add theirs to the same registry.
 */
#include "platform/ui/UiOperations.h"

#include "platform/anim/AnimOperations.h"
#include "platform/audio/AudioOperations.h"
#include "platform/engine/Operations.h"
#include "platform/ui/Image.h"

namespace dk {

void RegisterUiOperations(OperationRegistry& registry) {
    registry.Add<Image>("Image", "SetSprite", &Image::SetSprite);
    registry.Add<Image>("Image", "SetNativeSize", &Image::SetNativeSize);
    RegisterAudioOperations(registry);
    RegisterAnimOperations(registry);
}

} // namespace dk
