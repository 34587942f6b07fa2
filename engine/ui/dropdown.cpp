/*
 * Builds a drop-down's open list as short-lived objects under the outermost canvas and tears it
 * down again in Hide. Show makes a fixed set of rows; scrolling and moving the highlight only
 * change firstShown_ and highlighted_, after which ShowWindow rewrites the rows' text, colour and
 * focus. Picks by click and by key both call Hide and then SetValue. The wheel and the keys reach
 * the drop-down through the DropdownList component on the list's root object.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace ef {
namespace {

constexpr float kListPadding = 6;
constexpr int kUiLayer = 5;

// Keeps climbing past nested canvases, so the outermost one wins; null means there is no canvas on
// or above the object.
GameObject* RootCanvasObject(GameObject* from) {
  GameObject* root = nullptr;
  for (GameObject* go = from; go; go = go->Parent())
    if (go->GetComponent<Canvas>()) root = go;
  return root;
}

GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
  GameObject* go = Engine::Instance().CreateObject(name, parent);
  go->layer = kUiLayer;
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = {0, 0};
  return go;
}

}  // namespace

void Dropdown::SetValueWithoutNotify(int v) {
  value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value;
  SetValueWithoutNotify(v);
  // Compared after clamping: with five options and value 4, SetValue(99) stays at 4 and tells
  // nobody.
  if (value != old) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
  if (captionText)
    captionText->text = value >= 0 && value < static_cast<int>(options.size()) ? options[value] : "";
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs under the root canvas, not under this object, so it would stay open when only
  // the drop-down is disabled.
  Hide();
}

// Three options with visibleOptions 8 give three rows, and visibleOptions 0 still gives one. Only
// an empty options list gives none.
int Dropdown::Rows() const { return std::min(static_cast<int>(options.size()), std::max(1, visibleOptions)); }

GameObject* Dropdown::MakeItem(GameObject* parent, int row, float width) {
  GameObject* item = MakeRect("Item", parent, {0, 1}, {0, 1});
  auto* rt = item->GetComponent<RectTransform>();
  rt->pivot = {0, 1};
  rt->sizeDelta = {width - 2 * kListPadding, itemHeight - 2};
  // Anchors and pivot are the top left, so y runs negative: at itemHeight 40, row 2 starts at -6 -
  // 80 = -86. The 2 taken off the height leaves a gap between rows.
  rt->anchoredPosition = {kListPadding, -kListPadding - row * itemHeight};
  auto* background = item->AddComponent<Image>();
  auto* button = item->AddComponent<Button>();
  button->targetGraphic = background;
  Ref<Dropdown> self(this);
  button->onClick.AddListener([self, row] {
    if (!self) return;
    // Read at click time because rows are reused while scrolling: row 2 with firstShown_ at 6
    // picks option 8. Hiding first means the change listeners find the list closed.
    const int option = self->firstShown_ + row;
    self->Hide();
    self->SetValue(option);
  });
  GameObject* label = MakeRect("ItemLabel", item, {0, 0}, {1, 1});
  label->GetComponent<RectTransform>()->sizeDelta = {-24, 0};
  auto* text = label->AddComponent<Text>();
  text->fontSize = fontSize;
  text->color = itemTextColor;
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  return item;
}

void Dropdown::ShowWindow() {
  auto items = Items();
  // Every row needs an option behind it, so firstShown_ + items.size() must not exceed
  // options.size(). The callers keep firstShown_ in that range as long as options keeps its length
  // while the list is open.
  for (int row = 0; row < static_cast<int>(items.size()); ++row) {
    const int option = firstShown_ + row;
    GameObject* item = items[row];
    item->name = "Item" + std::to_string(option);
    item->GetComponent<Image>()->color = option == value ? selectedItemColor : itemColor;
    item->transform().Find("ItemLabel")->gameObject()->GetComponent<Text>()->text = options[option];
    // Focus on the row is what routes the keys: EventSystem offers them to the nearest object from
    // the row upwards that takes navigation, the DropdownList.
    if (option == highlighted_)
      if (EventSystem* events = EventSystem::current()) events->SetSelected(item);
  }
}

void Dropdown::Show() {
  auto* own = gameObject()->GetComponent<RectTransform>();
  GameObject* root = RootCanvasObject(gameObject());
  if (IsExpanded() || !own || !root || options.empty()) return;
  // A see-through blocker over the whole canvas closes the list on a click elsewhere.
  GameObject* holder = MakeRect("DropdownList", root, {0, 0}, {1, 1});
  list_ = holder;
  auto* blocker = holder->AddComponent<Image>();
  blocker->color = {0, 0, 0, 0};
  Ref<Dropdown> self(this);
  holder->AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->Hide();
  });
  holder->AddComponent<DropdownList>()->owner = self;
  const int rows = Rows();
  const int last = static_cast<int>(options.size()) - 1;
  // With 20 options and 8 rows, value 10 opens the window at 10 - 4 = 6, and value 18 at 12, the
  // last full window.
  highlighted_ = std::clamp(value, 0, last);
  // The chosen option opens in the middle of the window, or as near as the ends allow.
  firstShown_ = std::clamp(highlighted_ - rows / 2, 0, last + 1 - rows);
  const UiRect& at = own->rect();
  float height = rows * itemHeight + 2 * kListPadding;
  // Eight rows of 40 make a height of 332, so the list opens below only when the drop-down's
  // bottom edge is at y 332 or higher.
  bool below = at.y - height >= 0;
  GameObject* panel = MakeRect("List", holder, {0, 0}, {0, 0});
  auto* rt = panel->GetComponent<RectTransform>();
  rt->pivot = {0, below ? 1.f : 0.f};
  rt->anchoredPosition = {at.x, below ? at.y : at.Top()};
  rt->sizeDelta = {at.w, height};
  auto* background = panel->AddComponent<Image>();
  background->sprite = listSprite;
  background->type = ImageType::Sliced;
  background->sliceBorder = listSliceBorder;
  for (int row = 0; row < rows; ++row) MakeItem(panel, row, at.w);
  ShowWindow();
}

void Dropdown::Hide() {
  if (!list_) return;
  GameObject* list = list_.get();
  // Cleared before anything else runs, so a Hide called again from a focus or disable callback
  // returns at once.
  list_ = nullptr;
  // Keys go on from the drop-down itself once its list is gone.
  if (EventSystem* events = EventSystem::current();
      events && events->selected() && events->selected()->transform().IsChildOf(&list->transform()) &&
      gameObject()->activeInHierarchy())
    events->SetSelected(gameObject());
  list->SetActive(false);
  Destroy(list);
}

void Dropdown::ScrollBy(int rows) {
  if (!IsExpanded()) return;
  const int shown = Rows();
  // With 20 options and 8 rows the window can start at 0 to 12. A highlight left outside it is
  // pulled to the nearest edge row.
  firstShown_ = std::clamp(firstShown_ + rows, 0, static_cast<int>(options.size()) - shown);
  highlighted_ = std::clamp(highlighted_, firstShown_, firstShown_ + shown - 1);
  ShowWindow();
}

void Dropdown::MoveHighlight(int by) {
  if (!IsExpanded()) return;
  const int shown = Rows();
  highlighted_ = std::clamp(highlighted_ + by, 0, static_cast<int>(options.size()) - 1);
  if (highlighted_ < firstShown_) firstShown_ = highlighted_;
  // Moves the window no further than needed: highlight 15 with 8 rows starts it at 8, showing 8 to
  // 15.
  if (highlighted_ >= firstShown_ + shown) firstShown_ = highlighted_ - shown + 1;
  ShowWindow();
}

bool Dropdown::Navigate(const NavigationEventData& keys) {
  if (!IsExpanded()) return false;
  if (keys.back) {
    Hide();
  } else if (keys.submit) {
    const int option = highlighted_;
    Hide();
    SetValue(option);
  } else if (keys.page != 0) {
    MoveHighlight(keys.page * Rows());
  } else if (keys.direction.y != 0) {
    // Screen y points down: down is the next option.
    MoveHighlight(keys.direction.y > 0 ? 1 : -1);
  }
  // Sideways keys stay in the list too, so the focus never leaves it while it is open.
  return true;
}

std::vector<GameObject*> Dropdown::Items() const {
  std::vector<GameObject*> items;
  if (!list_) return items;
  if (Transform* panel = list_->transform().Find("List"))
    for (Transform* child : panel->Children()) items.push_back(child->gameObject());
  return items;
}

void DropdownList::OnScroll(const PointerEventData& e) {
  if (!owner || e.scroll == 0) return;
  // Wheel up shows the options above; every notch is a row, and a small one still moves.
  const int notches = std::max(1, static_cast<int>(std::lround(std::fabs(e.scroll))));
  owner->ScrollBy(e.scroll > 0 ? -notches : notches);
}

bool DropdownList::OnNavigate(const NavigationEventData& keys) { return owner && owner->Navigate(keys); }

EF_COMPONENT(DropdownList) { t.Field("owner", &DropdownList::owner); }

EF_COMPONENT(Dropdown) {
  t.Base<Selectable>()
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("captionText", &Dropdown::captionText)
      .Field("itemHeight", &Dropdown::itemHeight)
      .Field("visibleOptions", &Dropdown::visibleOptions)
      .Field("fontSize", &Dropdown::fontSize)
      .Field("listSprite", &Dropdown::listSprite)
      .Field("listSliceBorder", &Dropdown::listSliceBorder)
      .Field("itemColor", &Dropdown::itemColor)
      .Field("selectedItemColor", &Dropdown::selectedItemColor)
      .Field("itemTextColor", &Dropdown::itemTextColor)
      .Field("onValueChanged", &Dropdown::onValueChanged)
      .Op("SetValue", &Dropdown::SetValue)
      .Op("Show", &Dropdown::Show)
      .Op("Hide", &Dropdown::Hide);
}

}  // namespace ef
