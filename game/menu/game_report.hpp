#pragma once

#include "engine/core/system.hpp"

namespace ef {

// The "game" part of the state dump: the game's process-wide state that no scene
// object shows (mode flags, the level being played, the sound switches, the requests
// sent to the advertising channel in order, the web pages asked to open).
class GameStateReport : public System {
 public:
  std::string StateName() const override { return "game"; }
  nlohmann::json DumpState() const override;
};

}  // namespace ef
