/*
 * Hands the UI component types to the registry that the caller passes in. The order does not put
 * bases first: InputField comes before Selectable, which its EF_COMPONENT block names as its base.
 */
#include "engine/ui/register_ui.hpp"

#include "engine/core/registration.hpp"

namespace ef {

void RegisterUi(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, Button);
  EF_REGISTER_COMPONENT(registry, Canvas);
  EF_REGISTER_COMPONENT(registry, Dropdown);
  EF_REGISTER_COMPONENT(registry, DropdownList);
  EF_REGISTER_COMPONENT(registry, EventTrigger);
  // Abstract, yet listed because Image names it as its base.
  EF_REGISTER_COMPONENT(registry, Graphic);
  EF_REGISTER_COMPONENT(registry, Image);
  EF_REGISTER_COMPONENT(registry, InputField);
  EF_REGISTER_COMPONENT(registry, LayoutGroup);
  EF_REGISTER_COMPONENT(registry, RectTransform);
  EF_REGISTER_COMPONENT(registry, ScrollView);
  EF_REGISTER_COMPONENT(registry, Selectable);
  EF_REGISTER_COMPONENT(registry, Slider);
  EF_REGISTER_COMPONENT(registry, Text);
  EF_REGISTER_COMPONENT(registry, Toggle);
}

}  // namespace ef
