#pragma once

namespace dk {
class Engine;
}

namespace scenes {

// The consent scene of the regional path: a spinner, the two-page consent popup and a close button.
void BuildSceneGdpr(dk::Engine& engine);
void RegisterSceneGdpr(dk::Engine& engine);

} // namespace scenes
