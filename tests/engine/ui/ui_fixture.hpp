#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/input/input_script.hpp"
#include "engine/ui/ui_system.hpp"

namespace ef::test {

// Feeds one pointer step per frame, after the frame's input edges are cleared and
// before the UI reads them.
class PointerSteps : public System {
 public:
  int Order() const override { return -500; }
  void BeginFrame() override {
    if (steps.empty()) return;
    steps.front()();
    steps.pop_front();
  }
  std::deque<std::function<void()>> steps;
};

// A headless engine with the UI on a 1280×720 screen, where canvas units are pixels
// and screen y = 720 − canvas y.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    engine.AddSystem<InputFrameSystem>();
    pointer = engine.AddSystem<PointerSteps>();
    ui = InstallUi(engine);
  }
  // Builds {"objects": [...]} from the text and wakes it.
  void Load(const std::string& objects) {
    auto result = BuildObjects(nlohmann::json::parse("{\"objects\": " + objects + "}"), "test.json", nullptr);
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    Birth(result.roots);
    engine.Frame(1.f / 60);
  }
  // Pointer moves to a screen point, optionally pressing or releasing, on the next frame.
  void Step(Vec2 at, std::optional<bool> down = std::nullopt) {
    pointer->steps.push_back([at, down] { Input::SetPointer(at, down); });
    engine.Frame(1.f / 60);
  }
  void ClickAt(Vec2 at) {
    Step(at, true);
    Step(at, false);
  }
  void Frame() { engine.Frame(1.f / 60); }

  Engine engine;
  PointerSteps* pointer = nullptr;
  UiSystem* ui = nullptr;
};

// A screen-space canvas holding the given children.
inline std::string Canvas(const std::string& children) {
  return R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]";
}

// A rectangle by its bottom-left corner and size in canvas units.
inline std::string Rect(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], )"
         R"("anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
         std::to_string(h) + "]}";
}

}  // namespace ef::test
