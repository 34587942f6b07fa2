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
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void RenderSystem::DrawWorld() {
  Camera* camera = Camera::main();
  graphics_->Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  if (!camera) return;
  View view = camera->MakeView(graphics_->Size());
  auto renderers = FindObjectsOfType<Renderer2D>();
  std::stable_sort(renderers.begin(), renderers.end(), [](Renderer2D* a, Renderer2D* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->transform().Position().z > b->transform().Position().z;
  });
  for (Renderer2D* r : renderers) r->Draw(*graphics_, view);
}

void RenderSystem::Render() {
  drewThisFrame_ = drawing_;
  if (!drawing_) return;
  DrawWorld();
  for (auto& [order, overlay] : overlays_) {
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
