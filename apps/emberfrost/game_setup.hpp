#pragma once

#include <string>

namespace ef {

class Engine;
class TypeRegistry;

// Every component type the game's scenes and templates can name: the
// registration list of each engine, game and client library. Throws
// DuplicateRegistration when two types share a name.
void RegisterGame(TypeRegistry& registry);

// What the game adds to the engine before any scene loads: levels built from
// their files, the solution steps of input scripts, the advertising host, and
// the network's view of whether the game is online, and the game's part of the state dump.
void InstallGame(Engine& engine);

// The region a --server address is reached under.
inline constexpr const char* kCommandLineRegion = "server";

// The network system: region "local" served by this process when nothing answers
// there, or, with `server` ("HOST:PORT"), that server for every connection. "" or
// what is wrong with `server`.
std::string InstallNetwork(Engine& engine, const std::string& server);

// The game's outside world for a run: web requests within the configured hosts (plain
// http to 127.0.0.1 only when a test allows it) and, when a test forces a video outcome
// ("finished", "skipped" or "failed"), the simulated advertising host.
void InstallOutside(Engine& engine, const std::string& adOutcome, bool allowLoopbackHttp);

}  // namespace ef
