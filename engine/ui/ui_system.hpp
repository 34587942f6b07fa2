#pragma once

#include <string>

#include "engine/core/system.hpp"
#include "engine/render/graphics.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_tree.hpp"

namespace ef {

class Engine;

// Runs the UI: at the start of each frame it lays the canvases out and hands the
// pointer to the event system; after the world is drawn it draws the canvases. It
// also lets input scripts press UI objects by path ("click Panel/Ok"), type text and
// choose drop-down entries ("select Panel/Region 2"), and draws the keyboard focus.
class UiSystem : public System {
 public:
  UiSystem();
  ~UiSystem() override;
  int Order() const override { return -100; }
  void BeginFrame() override;
  void SceneUnloading() override { events_.Reset(); }
  void Draw(Graphics& graphics);

  EventSystem& events() { return events_; }
  std::string StateName() const override { return "ui"; }
  nlohmann::json DumpState() const override;
  void DescribeObject(const GameObject& object, nlohmann::ordered_json& entry) const override;

 private:
  std::string PressByPath(const std::string& path, PointerAction action);
  void DrawFocus(Graphics& graphics);

  EventSystem events_;
  CanvasLayout layout_;  // the canvases of this frame, laid out before events and again before drawing
};

// Adds the UI to the engine, drawing through its renderer when there is one.
UiSystem* InstallUi(Engine& engine);

}  // namespace ef
