#pragma once

namespace ef {

class Engine;

// What the game adds to the engine before any scene loads: levels built from
// their files, the solution steps of input scripts, and the advertising host.
void InstallGame(Engine& engine);

}  // namespace ef
