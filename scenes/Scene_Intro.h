#pragma once

namespace dk {
class Engine;
}

namespace scenes {

// The intro: our logo on the intro background, the start-up sequence and the push-topic download.
void BuildSceneIntro(dk::Engine& engine);
void RegisterSceneIntro(dk::Engine& engine);

} // namespace scenes
