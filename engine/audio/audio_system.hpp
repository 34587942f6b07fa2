#pragma once

#include "engine/core/system.hpp"

namespace ef {

class Engine;

// Keeps the sound device for the engine's life and counts playing sounds down by the
// frame time. The state dump shows the pause and the sounds playing.
class AudioSystem : public System {
 public:
  explicit AudioSystem(bool headless);
  ~AudioSystem() override;
  void EndFrame() override;
  std::string StateName() const override { return "audio"; }
  nlohmann::json DumpState() const override;
};

AudioSystem* InstallAudio(Engine& engine, bool headless);

}  // namespace ef
