#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

// Abstract: registered for its shared fields only.
EF_COMPONENT(Graphic) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace ef
