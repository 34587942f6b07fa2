#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace ef {
namespace {

constexpr float kListPadding = 6;
constexpr int kUiLayer = 5;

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
  Hide();
}

GameObject* Dropdown::MakeItem(GameObject* parent, int index, float width) {
  GameObject* item = MakeRect("Item" + std::to_string(index), parent, {0, 1}, {0, 1});
  auto* rt = item->GetComponent<RectTransform>();
  rt->pivot = {0, 1};
  rt->sizeDelta = {width - 2 * kListPadding, itemHeight - 2};
  rt->anchoredPosition = {kListPadding, -kListPadding - index * itemHeight};
  auto* background = item->AddComponent<Image>();
  background->color = index == value ? selectedItemColor : itemColor;
  auto* button = item->AddComponent<Button>();
  button->targetGraphic = background;
  Ref<Dropdown> self(this);
  button->onClick.AddListener([self, index] {
    if (!self) return;
    self->Hide();
    self->SetValue(index);
  });
  GameObject* label = MakeRect("ItemLabel", item, {0, 0}, {1, 1});
  label->GetComponent<RectTransform>()->sizeDelta = {-24, 0};
  auto* text = label->AddComponent<Text>();
  text->text = options[index];
  text->fontSize = fontSize;
  text->color = itemTextColor;
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  return item;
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
  const UiRect& at = own->rect();
  float height = options.size() * itemHeight + 2 * kListPadding;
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
  for (int i = 0; i < static_cast<int>(options.size()); ++i) MakeItem(panel, i, at.w);
}

void Dropdown::Hide() {
  if (!list_) return;
  GameObject* list = list_.get();
  list_ = nullptr;
  list->SetActive(false);
  Destroy(list);
}

std::vector<GameObject*> Dropdown::Items() const {
  std::vector<GameObject*> items;
  if (!list_) return items;
  if (Transform* panel = list_->transform().Find("List"))
    for (Transform* child : panel->Children()) items.push_back(child->gameObject());
  return items;
}

EF_COMPONENT(Dropdown) {
  t.Base<Selectable>()
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("captionText", &Dropdown::captionText)
      .Field("itemHeight", &Dropdown::itemHeight)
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
