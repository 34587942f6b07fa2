/*
 * Registers Button's two own fields on top of Selectable's registration.
 */
#include "engine/ui/button.hpp"

#include "engine/core/registration.hpp"

namespace ef {

EF_COMPONENT(Button) {
  t.Base<Selectable>().Field("onClick", &Button::onClick).Field("cancel", &Button::cancel);
}

}  // namespace ef
