#pragma once

namespace dk {
class Engine;
}

namespace sample {

// Build index of the sample scene: far from the game's own scenes.
constexpr int kSampleScene = 90;

// A small court to try the desktop front end on before (or besides) the game's scenes: camera,
// floor, backdrop, backboard, ring, net, a ball and a rack, and a canvas with a picture, texts in
// several scripts, a filled bar, a radial fill and a button "SampleButton" that counts clicks into
// the text "ClickCount".
void RegisterSampleScene(dk::Engine& engine);

} // namespace sample
