#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {
namespace {

constexpr float kDragThreshold = 10;  // pixels the pointer moves before a press becomes a drag

template <typename F>
void Send(GameObject* object, unsigned kind, F&& call) {
  if (!object || !object->activeInHierarchy()) return;
  std::vector<PointerHandler*> handlers;
  for (const auto& c : object->Components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get());
        h && c->isActiveAndEnabled() && (h->HandledEvents() & kind))
      handlers.push_back(h);
  for (PointerHandler* h : handlers) call(*h);
}

GameObject* SelectableOf(GameObject* from) {
  for (GameObject* go = from; go; go = go->Parent())
    if (auto* s = go->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return go;
  return nullptr;
}

std::vector<GameObject*> Chain(GameObject* hit) {
  std::vector<GameObject*> chain;
  for (GameObject* go = hit; go; go = go->Parent()) chain.push_back(go);
  return chain;
}

bool Contains(const std::vector<GameObject*>& list, GameObject* go) {
  return std::find(list.begin(), list.end(), go) != list.end();
}

}  // namespace

GameObject* FindHandlerObject(GameObject* from, unsigned kind) {
  for (GameObject* go = from; go; go = go->Parent())
    for (const auto& c : go->Components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get());
          h && c->isActiveAndEnabled() && (h->HandledEvents() & kind))
        return go;
  return nullptr;
}

EventSystem::EventSystem() { current_ = this; }
EventSystem::~EventSystem() {
  if (current_ == this) current_ = nullptr;
}

void EventSystem::Reset() {
  hovered_ = pressTarget_ = clickTarget_ = dragTarget_ = selected_ = nullptr;
  entered_.clear();
  dragging_ = eligibleForClick_ = false;
}

GameObject* EventSystem::Raycast(Vec2 screen, const std::vector<UiCanvasPass>& canvases) const {
  for (auto pass = canvases.rbegin(); pass != canvases.rend(); ++pass)
    for (auto node = pass->nodes.rbegin(); node != pass->nodes.rend(); ++node) {
      if (!node->rect || (node->clipped && !node->clip.Contains(screen))) continue;
      bool target = false;
      for (const auto& c : node->object->Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) target |= g->raycastTarget && g->isActiveAndEnabled();
      if (target && node->rect->ScreenRectangle().Contains(screen)) return node->object;
    }
  return nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
  if (selected_.get() == object) return;
  GameObject* old = selected_.get();
  selected_ = object;
  Send(old, ~0u, [](PointerHandler& h) { h.OnDeselect(); });
  Send(object, ~0u, [](PointerHandler& h) { h.OnSelect(); });
}

// Enter and exit follow the pointer through the hierarchy, also while it drags.
void EventSystem::UpdateHover(GameObject* hit, const PointerEventData& e) {
  hovered_ = hit;
  auto chain = Chain(hit);
  std::vector<GameObject*> before;
  for (auto& ref : entered_)
    if (ref) before.push_back(ref.get());
  for (GameObject* go : before)
    if (!Contains(chain, go)) Send(go, kPointerEnterExit, [&](PointerHandler& h) { h.OnPointerExit(e); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!Contains(before, *it)) Send(*it, kPointerEnterExit, [&](PointerHandler& h) { h.OnPointerEnter(e); });
  entered_.assign(chain.begin(), chain.end());
}

void EventSystem::PointerPressed(GameObject* hit, const PointerEventData& e) {
  pressPosition_ = e.position;
  GameObject* press = FindHandlerObject(hit, kPointerDownUp);
  clickTarget_ = FindHandlerObject(hit, kPointerClick);
  pressTarget_ = press ? press : clickTarget_.get();
  eligibleForClick_ = true;
  dragTarget_ = FindHandlerObject(hit, kPointerDrag);
  dragging_ = false;
  SetSelected(SelectableOf(hit));
  Send(press, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMoved(const PointerEventData& e) {
  if (!dragTarget_) return;
  if (!dragging_ && Vec2::Distance(e.position, pressPosition_) >= kDragThreshold) {
    dragging_ = true;
    Send(dragTarget_.get(), kPointerDrag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (pressTarget_ != dragTarget_) {
      Send(pressTarget_.get(), kPointerDownUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
      pressTarget_ = nullptr;
      eligibleForClick_ = false;
    }
  }
  if (dragging_ && e.delta != Vec2{})
    Send(dragTarget_.get(), kPointerDrag, [&](PointerHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerReleased(GameObject* hit, const PointerEventData& e) {
  Send(pressTarget_.get(), kPointerDownUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (eligibleForClick_ && clickTarget_ && FindHandlerObject(hit, kPointerClick) == clickTarget_.get())
    Send(clickTarget_.get(), kPointerClick, [&](PointerHandler& h) { h.OnPointerClick(e); });
  if (dragging_) Send(dragTarget_.get(), kPointerDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
  pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
  dragging_ = eligibleForClick_ = false;
}

void EventSystem::Process(const std::vector<UiCanvasPass>& canvases) {
  PointerEventData e{Input::PointerPosition(), Input::PointerDelta(), pressPosition_, Input::ScrollDelta()};
  GameObject* hit = Raycast(e.position, canvases);
  UpdateHover(hit, e);
  if (Input::PointerDown()) {
    PointerPressed(hit, e);
    e.pressPosition = pressPosition_;
  }
  if (Input::PointerHeld()) PointerMoved(e);
  if (Input::PointerUp()) PointerReleased(hit, e);
  if (e.scroll != 0)
    Send(FindHandlerObject(hit, kPointerScroll), kPointerScroll, [&](PointerHandler& h) { h.OnScroll(e); });
}

std::string EventSystem::Press(GameObject* object, PointerAction action,
                               const std::vector<UiCanvasPass>& canvases) {
  if (!object->activeInHierarchy()) return "\"" + object->Path() + "\" is not active";
  unsigned kind = action == PointerAction::Click ? kPointerDownUp | kPointerClick : kPointerDownUp;
  GameObject* target = FindHandlerObject(object, kind);
  if (!target) return "\"" + object->Path() + "\" does not react to the pointer";
  PointerEventData e;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    ScreenRect r = rt->ScreenRectangle();
    e.position = e.pressPosition = {r.x + r.w / 2, r.y + r.h / 2};
    // A pointer there would reach something else when another object covers it.
    GameObject* hit = Raycast(e.position, canvases);
    if (!hit) return "nothing at the centre of \"" + object->Path() + "\" catches the pointer";
    if (FindHandlerObject(hit, kind) != target)
      return "\"" + object->Path() + "\" is covered by \"" + hit->Path() + "\"";
  }
  if (action != PointerAction::Up) {
    SetSelected(SelectableOf(object));
    Send(target, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerDown(e); });
  }
  if (action != PointerAction::Down) {
    Send(target, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Send(FindHandlerObject(object, kPointerClick), kPointerClick,
         [&](PointerHandler& h) { h.OnPointerClick(e); });
  }
  return "";
}

}  // namespace ef
