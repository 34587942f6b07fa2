#pragma once

namespace ef {

class Engine;

// What the game adds to the engine before any scene loads: levels built from
// their files, the solution steps of input scripts, the advertising host, and
// the network's view of whether the game is online, and the game's part of the state dump.
void InstallGame(Engine& engine);

}  // namespace ef
