/*
 * Draws and shows one frame at a time. Render clears the surface, draws the sorted world renderers
 * and then the overlays on top; EndFrame presents the result and lets the caches age. Both depend
 * on a flag that Render sets, so Render has to come before EndFrame in a frame.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer_2d.hpp"

namespace ef {

void RenderSystem::BeginFrame() {
  if (Input::GetKeyDown(Key::F11)) graphics_->ToggleFullscreen();
}

void RenderSystem::AddOverlay(int order, Overlay overlay) {
  overlays_.emplace_back(order, std::move(overlay));
  // Stable, so overlays of equal order are drawn in the order they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void RenderSystem::DrawWorld() {
  Camera* camera = Camera::main();
  graphics_->Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  // Without a camera the screen is cleared to black, and the overlays still follow.
  if (!camera) return;
  View view = camera->MakeView(graphics_->Size());
  // By sorting order, then farthest first; ties keep the order the renderers came in.
  drawList_.clear();
  for (Component* c : Engine::Instance().AllComponents())
    if (auto* r = dynamic_cast<Renderer2D*>(c); r && c->isActiveAndEnabled())
      drawList_.push_back({r->sortingOrder, r->transform().Position().z, drawList_.size(), r});
  // std::sort may reorder equals, so the arrival index decides ties.
  std::sort(drawList_.begin(), drawList_.end(), [](const Drawn& a, const Drawn& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.arrival < b.arrival;
  });
  for (const Drawn& d : drawList_) d.renderer->Draw(*graphics_, view);
}

void RenderSystem::Render() {
  // Remembered for EndFrame, so a SetDrawing call in between cannot present a frame that was not
  // drawn.
  drewThisFrame_ = drawing_;
  if (!drawing_) return;
  DrawWorld();
  for (auto& [order, overlay] : overlays_) {
    // Lifts a clip the previous overlay may have left set.
    graphics_->SetClip(nullptr);
    overlay(*graphics_);
  }
  graphics_->SetClip(nullptr);
}

void RenderSystem::EndFrame() {
  if (!drewThisFrame_) return;
  graphics_->Present();
  graphics_->EndFrame();
}

RenderSystem* InstallRenderer(Engine& engine, bool headless, std::string& error) {
  auto graphics = headless ? Graphics::OpenOffscreen(1280, 720, error)
                           : Graphics::OpenWindow("Ember & Frost", 1280, 720, error);
  if (!graphics) return nullptr;
  auto* system = engine.AddSystem<RenderSystem>(std::move(graphics));
  system->SetDrawing(!headless);
  return system;
}

}  // namespace ef
