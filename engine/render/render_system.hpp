#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/render/graphics.hpp"

namespace ef {

class Engine;
class Renderer2D;

// Draws each frame after LateUpdate: the world through the main camera, then the
// overlays (the UI canvases) in their order, and shows the frame. Headless runs draw
// only the frames they look at (SetDrawing), since nobody sees the others.
class RenderSystem : public System {
 public:
  explicit RenderSystem(std::unique_ptr<Graphics> graphics) : graphics_(std::move(graphics)) {}
  int Order() const override { return 500; }
  void BeginFrame() override;
  void Render() override;
  void EndFrame() override;

  Graphics& graphics() { return *graphics_; }
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool Drawing() const { return drawing_; }
  // Writes the last drawn frame as PNG; "" or what went wrong.
  std::string Screenshot(const std::string& file) { return graphics_->SavePng(file); }

  using Overlay = std::function<void(Graphics&)>;
  void AddOverlay(int order, Overlay overlay);

 private:
  void DrawWorld();

  // A renderer of this frame with what it is drawn in order of, kept between frames.
  struct Drawn {
    int sortingOrder;
    float z;
    size_t arrival;
    Renderer2D* renderer;
  };

  std::unique_ptr<Graphics> graphics_;
  std::vector<std::pair<int, Overlay>> overlays_;
  std::vector<Drawn> drawList_;
  bool drawing_ = true;
  bool drewThisFrame_ = false;
};

// Opens the window (or, headless, a 1280×720 offscreen surface) and adds the renderer
// to the engine; null with `error` set when it cannot.
RenderSystem* InstallRenderer(Engine& engine, bool headless, std::string& error);

}  // namespace ef
