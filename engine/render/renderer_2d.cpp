#include "engine/render/renderer_2d.hpp"

#include "engine/core/registration.hpp"

namespace ef {

// Abstract: registered for its shared fields only.
EF_COMPONENT(Renderer2D) { t.Field("sortingOrder", &Renderer2D::sortingOrder); }

}  // namespace ef
