#include "engine/ui/ui_tree.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

namespace ef {
namespace {

struct Walker {
  UiCanvasPass& pass;

  void Visit(GameObject* go, const RectTransform::Frame& frame, ScreenRect clip, bool clipped) {
    auto* rt = go->GetComponent<RectTransform>();
    RectTransform::Frame inner = frame;
    if (rt) {
      auto* group = go->GetComponent<LayoutGroup>();
      if (group && group->enabled()) group->FitSize(*rt);
      inner = rt->Layout(frame, pass.space);
      if (group && group->enabled()) group->Arrange();
    }
    pass.nodes.push_back({go, rt, clip, clipped});
    if (rt && go->GetComponent<ScrollView>()) {
      ScreenRect own = rt->ScreenRectangle();
      clip = clipped ? clip.Intersect(own) : own;
      clipped = true;
    }
    for (Transform* child : go->transform().Children())
      if (child->gameObject()->activeInHierarchy()) Visit(child->gameObject(), inner, clip, clipped);
  }
};

bool IsRoot(Canvas* canvas) {
  for (GameObject* go = canvas->gameObject()->Parent(); go; go = go->Parent())
    if (go->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace

std::vector<UiCanvasPass> LayoutCanvases(Vec2 screen) {
  std::vector<UiCanvasPass> passes;
  if (!Engine::Exists()) return passes;
  auto canvases = FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !IsRoot(c); });
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    if (a->renderMode != b->renderMode) return a->renderMode == CanvasRenderMode::WorldSpace;
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : canvases) {
    UiCanvasPass pass;
    pass.canvas = canvas;
    UiRect whole;
    if (!canvas->Place(screen, whole, pass.space)) continue;
    GameObject* root = canvas->gameObject();
    RectTransform::Frame frame{whole, {0, 0}, {1, 1}};
    Walker walker{pass};
    if (auto* rt = root->GetComponent<RectTransform>()) rt->SetCanvasRect(whole, pass.space);
    pass.nodes.push_back({root, root->GetComponent<RectTransform>(), {}, false});
    for (Transform* child : root->transform().Children())
      if (child->gameObject()->activeInHierarchy()) walker.Visit(child->gameObject(), frame, {}, false);
    passes.push_back(std::move(pass));
  }
  return passes;
}

}  // namespace ef
