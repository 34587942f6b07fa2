/*
 * Registers both wardrobe components and gives the ad hub WardrobeStore::CompletePurchase, so that
 * a purchase made there records ownership.
 */
#include "game/wardrobe/register_wardrobe.hpp"

#include "engine/core/registration.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/wardrobe/wardrobe_store.hpp"

namespace ef {

void RegisterWardrobe(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, CustomCharacter);
  EF_REGISTER_COMPONENT(registry, CanvasCustomCharacter);
  AdEmpty::SetPurchaseCompletion(&WardrobeStore::CompletePurchase);
}

}  // namespace ef
