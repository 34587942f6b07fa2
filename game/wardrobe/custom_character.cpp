/*
 * Dresses a hero by putting the worn items' pictures on sprite renderers every frame. Start builds
 * the picture list, Setup finds the hero's animator, and Check or PunCheck fills in the three worn
 * names; until there is an animator and a name, the drawing methods do nothing. Local play runs
 * these steps by itself from Start, while online the match calls Setup and Check. The animator's
 * "isRun" flag then picks between front and side views.
 */
#include "game/wardrobe/custom_character.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/state/is_multiplayer.hpp"

namespace ef {
namespace {

// A null parent gives null, so Setup also copes with a component that has no parent object.
GameObject* Child(GameObject* parent, const char* name) {
  Transform* t = parent ? parent->transform().Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Called every frame, so it touches the object only when its state really differs.
void Switch(GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Turns an unknown name, or one from another category, into the empty name that the drawing
// methods skip.
std::string Checked(const std::string& name, WardrobeCategory category) {
  const WardrobeItem* item = FindWardrobeItem(name);
  return item && item->category == category ? name : std::string();
}

}  // namespace

void CustomCharacter::Start() {
  // Prevents a second set of entries should Start run again on the same component.
  customizations.clear();
  for (const auto& item : WardrobeCatalogue())
    customizations.push_back({item.name, FrontView(item.name), SideView(item.name)});
  // Online, the device that owns the hero asks every device to set it up; the match
  // carries that call.
  if (!IsMultiplayer::Status) Setup();
}

void CustomCharacter::Setup() {
  GameObject* hero = gameObject()->Parent();
  // The fire hero's running shows on its body, the ice hero's on its head; our heroes
  // animate one "Head" for both.
  for (const char* name : {"bodyFire", "headICe", "Head"})
    if (GameObject* part = Child(hero, name))
      if (auto* animator = part->GetComponent<Animator>()) {
        // The first listed part that has an Animator wins; a part with the right name but no
        // Animator is passed over.
        animatorBody = animator;
        break;
      }
  // Online the match runs Check on the device that owns the hero.
  if (!IsMultiplayer::Status) Check();
}

void CustomCharacter::Check() {
  GameObject* hero = gameObject()->Parent();
  // Any other tag, or no parent at all, counts as the ice hero and reads the "Water" keys.
  bool fire = hero && hero->tag == "Player";
  WornItems worn = WardrobeStore::WornBy(fire ? "Fire" : "Water");
  glasses = worn.glasses;
  hat = worn.hat;
  shoes = worn.shoes;
  if (IsMultiplayer::Status && shareWornItems) shareWornItems(*this, worn);
}

// The order is glasses, hat, shoes, unlike WornItems, and all three are strings, so swapped
// arguments would compile and come out empty.
void CustomCharacter::PunCheck(const std::string& glassesName, const std::string& hatName,
                               const std::string& shoesName) {
  glasses = Checked(glassesName, WardrobeCategory::Glasses);
  hat = Checked(hatName, WardrobeCategory::Hat);
  shoes = Checked(shoesName, WardrobeCategory::Shoes);
  // Hat and Glasses keep the renderer they found, so it must be dropped for them to look up the
  // new names. Shoes use fixed renderer lists and need no such step.
  rendererHat = nullptr;
  rendererGlasses = nullptr;
}

void CustomCharacter::Update() {
  RunAnimation();
  Hat();
  Glasses();
  Shoes();
}

// False without an animator, which means standing.
bool CustomCharacter::Running() const { return animatorBody && animatorBody->GetBool("isRun"); }

void CustomCharacter::RunAnimation() {
  // With no shoes worn, both foot objects keep the state they already have.
  if (!animatorBody || shoes.empty()) return;
  Switch(walkFoot.get(), !Running());
  Switch(runFoot.get(), Running());
}

const customization* CustomCharacter::Pictures(const std::string& name) const {
  for (const auto& c : customizations)
    if (c.customName == name) return &c;
  return nullptr;
}

void CustomCharacter::Hat() {
  if (!animatorBody || hat.empty()) return;
  // Looked up once and then kept; while nothing matches, the search of the children repeats each
  // frame.
  if (!rendererHat) rendererHat = GetCustomObjetByName(hat);
  const customization* pictures = Pictures(hat);
  if (!rendererHat || !pictures) return;
  if (!rendererHat->enabled()) rendererHat->SetEnabled(true);
  rendererHat->sprite = Running() ? pictures->spriteSideView : pictures->spriteFrontView;
}

void CustomCharacter::Glasses() {
  if (!animatorBody || glasses.empty()) return;
  if (!rendererGlasses) rendererGlasses = GetCustomObjetByName(glasses);
  const customization* pictures = Pictures(glasses);
  if (!rendererGlasses || !pictures) return;
  // The item's renderer may start disabled, so it is enabled once there is a picture to show.
  if (!rendererGlasses->enabled()) rendererGlasses->SetEnabled(true);
  rendererGlasses->sprite = Running() ? pictures->spriteSideView : pictures->spriteFrontView;
}

void CustomCharacter::Shoes() {
  if (!animatorBody || shoes.empty()) return;
  const customization* pictures = Pictures(shoes);
  if (!pictures) return;
  // Both foot sets get their pictures each frame; RunAnimation decides which set is visible.
  for (auto& r : walkFootSpriteRenderer)
    if (r) r->sprite = pictures->spriteFrontView;
  for (auto& r : runFootSpriteRenderers)
    if (r) r->sprite = pictures->spriteSideView;
}

// Gives the first match among the child renderers, or null when the hero has no object for the
// item.
SpriteRenderer* CustomCharacter::GetCustomObjetByName(const std::string& customName) {
  // Object names are the catalogue's names, so the match is exact.
  for (auto* r : gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject()->name == customName) return r;
  return nullptr;
}

EF_COMPONENT(CustomCharacter) {
  t.Field("animatorBody", &CustomCharacter::animatorBody)
      .Field("runFoot", &CustomCharacter::runFoot)
      .Field("walkFoot", &CustomCharacter::walkFoot)
      .Field("runFootSpriteRenderers", &CustomCharacter::runFootSpriteRenderers)
      .Field("walkFootSpriteRenderer", &CustomCharacter::walkFootSpriteRenderer)
      .Field("hat", &CustomCharacter::hat)
      .Field("glasses", &CustomCharacter::glasses)
      .Field("shoes", &CustomCharacter::shoes)
      .Op("ParentCustomChar", &CustomCharacter::ParentCustomChar)
      .Op("Check", &CustomCharacter::Check)
      .Op("PunCheck", &CustomCharacter::PunCheck);
}

}  // namespace ef
