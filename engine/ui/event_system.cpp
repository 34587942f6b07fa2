/*
 * Turns each frame's pointer and key input into calls on UI objects. Process raycasts the pointer,
 * updates hover, then delivers press, move, release and scroll; Navigate moves the focus by keys
 * and presses buttons through Press. Both share selected_, so the keys carry on from whatever was
 * clicked last. An event goes to the nearest object, from the hit one upwards, that handles its
 * kind. Canvas passes and their nodes must come in draw order, because Raycast searches them from
 * last to first and takes the first match as topmost.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {
namespace {

constexpr float kDragThreshold = 10;  // pixels the pointer moves before a press becomes a drag
constexpr size_t kFocusHistory = 16;
constexpr float kSamePlace = 2;  // pixels
// Moving the focus prefers a neighbour straight in line over a nearer one off to the side.
constexpr float kSidewaysWeight = 2;

// Calls every enabled handler on this one object whose mask shares a bit with kind; a null or
// inactive object gets nothing. Handlers are collected first because a callback may add components
// and so change the list being walked.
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

// Lets a click on a button's label focus the button. Null, when nothing up the tree is selectable,
// clears the focus in SetSelected.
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

Vec2 Center(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The direction pressed this frame on screen (y down), by the arrows or the d-pad.
Vec2 NavigationPressed() {
  auto pressed = [](Key arrow, Key pad) { return Input::GetKeyDownExact(arrow) || Input::GetKeyDown(pad); };
  // The first match wins, so two directions pressed in one frame never make a diagonal.
  if (pressed(Key::Up, Key::PadUp)) return {0, -1};
  if (pressed(Key::Down, Key::PadDown)) return {0, 1};
  if (pressed(Key::Left, Key::PadLeft)) return {-1, 0};
  if (pressed(Key::Right, Key::PadRight)) return {1, 0};
  return {};
}

int PagePressed() {
  if (Input::GetKeyDownExact(Key::PageUp)) return -1;
  if (Input::GetKeyDownExact(Key::PageDown)) return 1;
  return 0;
}

}  // namespace

// kind may hold several bits, and one match is enough. The search stops at the nearest object, so
// handlers further up never see the event.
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
  // A system created later has already taken over current_ and must keep it.
  if (current_ == this) current_ = nullptr;
}

void EventSystem::Reset() {
  // Assigned directly rather than through SetSelected, so the old objects get no exit or deselect
  // calls.
  hovered_ = pressTarget_ = clickTarget_ = dragTarget_ = selected_ = nullptr;
  entered_.clear();
  focusHistory_.clear();
  lastFocusCenter_.reset();
  refocus_ = true;
  dragging_ = eligibleForClick_ = false;
}

GameObject* EventSystem::Raycast(Vec2 screen, const std::vector<UiCanvasPass>& canvases) const {
  for (auto pass = canvases.rbegin(); pass != canvases.rend(); ++pass)
    for (auto node = pass->nodes.rbegin(); node != pass->nodes.rend(); ++node) {
      // A clipped node can't be hit outside its clip, even where its own rectangle contains the
      // point.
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
  // Set before the callbacks, so a handler that asks for the selection already sees the new one.
  selected_ = object;
  if (object) {
    // The scene has had its first focus: a field that later lets go of it stays unfocused.
    refocus_ = false;
    if (auto* rt = object->GetComponent<RectTransform>()) lastFocusCenter_ = Center(rt->ScreenRectangle());
    // Keeps each object once, newest last: A, B, C becomes B, C, A when A is selected again.
    // Objects that no longer exist are dropped on the way.
    std::erase_if(focusHistory_, [object](const Ref<GameObject>& r) { return !r || r.get() == object; });
    focusHistory_.push_back(object);
    if (focusHistory_.size() > kFocusHistory) focusHistory_.erase(focusHistory_.begin());
  }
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
  // Exits run from the innermost object outwards, enters from the root inwards. Moving between two
  // buttons on one panel exits the first and enters the second; the panel, being in both chains,
  // hears nothing.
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
  // An object that takes clicks but not presses still counts as pressed. If it also takes drags,
  // PointerMoved then finds the same object in both roles and leaves the click alive.
  pressTarget_ = press ? press : clickTarget_.get();
  eligibleForClick_ = true;
  dragTarget_ = FindHandlerObject(hit, kPointerDrag);
  dragging_ = false;
  SetSelected(SelectableOf(hit));
  Send(press, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMoved(const PointerEventData& e) {
  if (!dragTarget_) return;
  // Measured from the press position, not per frame: a total move of (6, 8) is exactly 10 and
  // starts the drag. Movement before that is not reported.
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
  // The release must lead to the same click target, not the same hit object: pressing a button's
  // label and releasing on its background still clicks.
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
  // Separate tests rather than else branches, so a press and release within one frame still make a
  // click.
  if (Input::PointerDown()) {
    PointerPressed(hit, e);
    // e was built before the press and still carried the previous press position.
    e.pressPosition = pressPosition_;
  }
  if (Input::PointerHeld()) PointerMoved(e);
  if (Input::PointerUp()) PointerReleased(hit, e);
  if (e.scroll != 0)
    Send(FindHandlerObject(hit, kPointerScroll), kPointerScroll, [&](PointerHandler& h) { h.OnScroll(e); });
}

// What the pointer could press: the topmost raycast target at its centre belongs to it.
bool EventSystem::Reachable(GameObject* object, const std::vector<UiCanvasPass>& canvases) const {
  if (!object || !object->activeInHierarchy()) return false;
  auto* s = object->GetComponent<Selectable>();
  auto* rt = object->GetComponent<RectTransform>();
  if (!s || !rt || !s->navigable || !s->IsInteractable()) return false;
  ScreenRect r = rt->ScreenRectangle();
  // Comparing the owning selectable accepts a hit on the object's own label, while anything in
  // front of it makes it unreachable.
  return r.w >= 1 && r.h >= 1 && SelectableOf(Raycast(Center(r), canvases)) == object;
}

std::vector<EventSystem::FocusTarget> EventSystem::FocusTargets(
    const std::vector<UiCanvasPass>& canvases) const {
  std::vector<FocusTarget> targets;
  for (const UiCanvasPass& pass : canvases)
    for (const UiNode& node : pass.nodes) {
      auto* s = node.object->GetComponent<Selectable>();
      if (!s || !node.rect || (node.clipped && !node.clip.Contains(Center(node.rect->ScreenRectangle()))) ||
          !Reachable(node.object, canvases))
        continue;
      auto* button = dynamic_cast<Button*>(s);
      targets.push_back(
          {node.object, Center(node.rect->ScreenRectangle()), s->focusFirst, button && button->cancel});
    }
  return targets;
}

// Tries in turn the place of the last focus, the most recently focused target, the topmost one
// marked focusFirst, and the first in draw order. Null means there are no targets.
GameObject* EventSystem::FallbackFocus(const std::vector<FocusTarget>& targets) const {
  // A button swapped for another in the same place (sound on for sound off) passes it on.
  if (lastFocusCenter_)
    for (const FocusTarget& t : targets)
      if (Vec2::Distance(t.center, *lastFocusCenter_) < kSamePlace) return t.object;
  auto isTarget = [&](GameObject* go) {
    return std::any_of(targets.begin(), targets.end(), [go](const FocusTarget& t) { return t.object == go; });
  };
  for (auto it = focusHistory_.rbegin(); it != focusHistory_.rend(); ++it)
    if (*it && isTarget(it->get())) return it->get();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->first) return it->object;
  return targets.empty() ? nullptr : targets.front().object;
}

void EventSystem::Submit(GameObject* focused, const std::vector<UiCanvasPass>& canvases) {
  // Taken before the press, so click listeners don't see the same key as a new one.
  Input::ConsumeKeyDown(Key::Return);
  Input::ConsumeKeyDown(Key::PadA);
  Press(focused, PointerAction::Click, canvases);
}

// The nearest target in the direction, preferring one straight in line.
GameObject* EventSystem::Neighbour(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                                   Vec2 direction) const {
  const FocusTarget* best = nullptr;
  float bestScore = 0;
  for (const FocusTarget& t : targets) {
    Vec2 v = t.center - from.center;
    float along = v.x * direction.x + v.y * direction.y;
    // Skips targets level with or behind the current one.
    if (t.object == from.object || along < 1) continue;
    // Going right, a target 100 across and 40 down scores 100 + 2 * 40 = 180 and loses to one 150
    // straight ahead.
    float score = along + kSidewaysWeight * std::fabs(v.x * direction.y - v.y * direction.x);
    if (!best || score < bestScore) best = &t, bestScore = score;
  }
  return best ? best->object : nullptr;
}

void EventSystem::Navigate(const std::vector<UiCanvasPass>& canvases) {
  // Pointer use switches key mode off but keeps the selection; a key in the same frame switches it
  // back on below.
  if (Input::PointerDown() || Input::PointerDelta() != Vec2{}) usingKeys_ = false;
  Vec2 direction = NavigationPressed();
  int page = PagePressed();
  bool submit = Input::SubmitPressed(), back = Input::BackPressed();
  bool pressed = direction != Vec2{} || page != 0 || submit || back;
  if (pressed) usingKeys_ = true;
  GameObject* current = selected_.get();
  // Nothing focused waits for a key, unless a new scene is waiting for its first focus (a
  // field that ended its edit let go of the focus on purpose).
  if (!usingKeys_ || (!current && !pressed && !refocus_)) return;
  // A field being typed in keeps its keys: Return and Escape end the edit, and the key
  // that ended it is not also a move or a press of the screen's first button.
  if (Input::KeysCaptured()) return;
  // Offered before the reachability test, so an open list can take keys even when its focused row
  // is covered.
  if (pressed && current && Offer(current, {direction, page, submit, back})) return;
  bool reachable = Reachable(current, canvases);
  // Refreshed while the focus is good, because FallbackFocus needs the place after the object has
  // gone or moved.
  if (reachable) lastFocusCenter_ = Center(current->GetComponent<RectTransform>()->ScreenRectangle());
  if (reachable && direction == Vec2{} && !back) {
    if (submit) Submit(current, canvases);
    return;
  }
  auto targets = FocusTargets(canvases);
  // Searched from the end, so the topmost cancel button wins. Without one Escape is not consumed,
  // and with no direction pressed Neighbour finds nothing, so a valid focus stays put.
  if (back)
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
      if (it->cancel) {
        Input::ConsumeKeyDown(Key::Escape);
        Press(it->object, PointerAction::Click, canvases);
        return;
      }
  auto here =
      std::find_if(targets.begin(), targets.end(), [&](const FocusTarget& t) { return t.object == current; });
  // The focus was lost or covered, so an arrow only brings it back and does not also move it. With
  // no targets refocus_ keeps its value, and a new scene tries again next frame.
  if (here == targets.end()) {
    current = FallbackFocus(targets);
    SetSelected(current);
    if (current) refocus_ = false;
    // Return with nothing focused presses the screen's first button, as a dialog's default.
    if (current && submit) Submit(current, canvases);
    return;
  }
  // Submit wins when an arrow is pressed in the same frame.
  if (submit)
    Submit(current, canvases);
  else if (GameObject* next = Neighbour(targets, *here, direction))
    SetSelected(next);
}

bool EventSystem::Offer(GameObject* focused, const NavigationEventData& keys) {
  bool taken = false;
  // OnNavigate stands left of the || so that each handler on the object is called even after one
  // has taken the keys.
  Send(FindHandlerObject(focused, kNavigation), kNavigation,
       [&](PointerHandler& h) { taken = h.OnNavigate(keys) || taken; });
  if (taken && keys.back) Input::ConsumeKeyDown(Key::Escape);
  if (taken && keys.submit) {
    Input::ConsumeKeyDown(Key::Return);
    Input::ConsumeKeyDown(Key::PadA);
  }
  return taken;
}

// Returns an empty string on success, or the reason nothing was pressed. object must not be null;
// without a RectTransform the check for covering objects is skipped.
std::string EventSystem::Press(GameObject* object, PointerAction action,
                               const std::vector<UiCanvasPass>& canvases) {
  if (!object->activeInHierarchy()) return "\"" + object->Path() + "\" is not active";
  // Down and Up alone need an object that handles presses; one that only takes clicks is refused.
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
    // Handlers are compared rather than hit objects, so a button's own label doesn't count as
    // covering it.
    if (FindHandlerObject(hit, kind) != target)
      return "\"" + object->Path() + "\" is covered by \"" + hit->Path() + "\"";
  }
  if (action != PointerAction::Up) {
    SetSelected(SelectableOf(object));
    Send(target, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerDown(e); });
  }
  // Up clicks as well, so separate Down and Up calls add up to a full click. The pointer's own
  // press and drag state is not touched.
  if (action != PointerAction::Down) {
    Send(target, kPointerDownUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Send(FindHandlerObject(object, kPointerClick), kPointerClick,
         [&](PointerHandler& h) { h.OnPointerClick(e); });
  }
  return "";
}

}  // namespace ef
