/*
 * Builds the drawing-order list of active objects for each root canvas, computing rectangles on
 * the way down. Run selects and sorts the canvases, places each on the screen and lets Walker
 * descend from it; an object is laid out in the frame its parent hands down, so parents must come
 * first.
 */
#include "engine/ui/ui_tree.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/insertion_sort.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

namespace ef {
namespace {

struct Walker {
  UiCanvasPass& pass;

  // The clip is passed by value, so narrowing it below affects this object's descendants and not
  // its siblings. An object without a RectTransform hands its parent's frame on unchanged.
  void Visit(GameObject* go, const RectTransform::Frame& frame, ScreenRect clip, bool clipped) {
    auto* rt = go->GetComponent<RectTransform>();
    RectTransform::Frame inner = frame;
    if (rt) {
      auto* group = go->GetComponent<LayoutGroup>();
      if (group && group->enabled()) group->FitSize(*rt);
      inner = rt->Layout(frame, pass.space);
      if (group && group->enabled()) group->Arrange();
    }
    // Stored before the scroll view check, so a scroll view clips its children but not itself.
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

// A canvas nested in another is left out of the list, as the outer canvas's walk already reaches
// it.
bool IsRoot(Canvas* canvas) {
  for (GameObject* go = canvas->gameObject()->Parent(); go; go = go->Parent())
    if (go->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace

const std::vector<UiCanvasPass>& CanvasLayout::Run(Vec2 screen) {
  canvases_.clear();
  if (Engine::Exists()) {
    const Engine& engine = Engine::Instance();
    if (allOf_ != &engine || allVersion_ != engine.ComponentsVersion()) {
      all_.clear();
      for (Component* c : engine.AllComponents())
        if (auto* canvas = dynamic_cast<Canvas*>(c)) all_.push_back(canvas);
      allOf_ = &engine;
      allVersion_ = engine.ComponentsVersion();
    }
    for (Canvas* canvas : all_)
      if (canvas->isActiveAndEnabled() && IsRoot(canvas)) canvases_.push_back(canvas);
  }
  InsertionSort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) {
    if (a->renderMode != b->renderMode) return a->renderMode == CanvasRenderMode::WorldSpace;
    return a->sortingOrder < b->sortingOrder;
  });
  // Counts the canvases that could be placed. Old passes are overwritten in place so their node
  // lists keep their memory, and a canvas that fails Place leaves its slot to the next one.
  size_t used = 0;
  for (Canvas* canvas : canvases_) {
    if (used == passes_.size()) passes_.emplace_back();
    UiCanvasPass& pass = passes_[used];
    pass.canvas = canvas;
    pass.space = {};
    pass.nodes.clear();
    UiRect whole;
    if (!canvas->Place(screen, whole, pass.space)) continue;
    GameObject* root = canvas->gameObject();
    RectTransform::Frame frame{whole, {0, 0}, {1, 1}};
    Walker walker{pass};
    if (auto* rt = root->GetComponent<RectTransform>()) rt->SetCanvasRect(whole, pass.space);
    pass.nodes.push_back({root, root->GetComponent<RectTransform>(), {}, false});
    for (Transform* child : root->transform().Children())
      if (child->gameObject()->activeInHierarchy()) walker.Visit(child->gameObject(), frame, {}, false);
    ++used;
  }
  passes_.resize(used);
  return passes_;
}

// Returned by value, since the temporary CanvasLayout owns the list.
std::vector<UiCanvasPass> LayoutCanvases(Vec2 screen) { return CanvasLayout().Run(screen); }

}  // namespace ef
