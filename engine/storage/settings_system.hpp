#pragma once

#include "engine/core/system.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {

// Flushes unsaved settings on every scene change and when the engine shuts down,
// and shows the store in the headless state dump.
class SettingsSystem : public System {
 public:
  ~SettingsSystem() override { Settings::Save(); }
  void SceneUnloading() override { Settings::Save(); }
  std::string StateName() const override { return "settings"; }
  nlohmann::json DumpState() const override { return Settings::Store().Dump(); }
};

}  // namespace ef
