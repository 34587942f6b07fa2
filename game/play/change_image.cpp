/*
 * Copies the driven hero's picture into this object's own Image on every frame, so a switch of
 * hero shows at once; a missing image leaves the picture unchanged.
 */
#include "game/play/change_image.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/image.hpp"
#include "game/play/input_manager.hpp"

namespace ef {

void changeImage::Start() { myImage = gameObject()->GetComponent<Image>(); }

void changeImage::Update() {
  Image* source = InputManager::fire ? ima1.get() : ima2.get();
  if (myImage && source) myImage->sprite = source->sprite;
}

EF_COMPONENT(changeImage) {
  t.Field("ima1", &changeImage::ima1).Required().Field("ima2", &changeImage::ima2).Required();
}

}  // namespace ef
