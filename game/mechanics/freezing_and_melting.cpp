#include "game/mechanics/freezing_and_melting.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {
namespace {

// Shows `grower` and widens it by 0.02 of x scale (a fixed step per frame); true once
// it has reached `maxScale`, where it is then set exactly.
bool GrowOver(const Ref<GameObject>& grower, float maxScale) {
  if (!grower) return true;
  grower->SetActive(true);
  Transform& t = grower->transform();
  Vec3 s = t.LocalScale();
  s.x += 0.02f;
  bool done = s.x >= maxScale;
  if (done) s.x = maxScale;
  t.SetLocalScale(s);
  return done;
}

// While `spreading`, the new surface grows over the old one; once it covers it, the
// old one goes.
void Spread(bool& spreading, const Ref<GameObject>& surface, float maxScale, GameObject& old) {
  if (!spreading || !GrowOver(surface, maxScale)) return;
  spreading = false;
  old.SetActive(false);
}

}  // namespace

void dongBang::Update() { Spread(dongbang, snow, snowScaleMax, *gameObject()); }

EF_COMPONENT(dongBang) {
  t.Field("snow", &dongBang::snow)
      .Required()
      .Field("snowScaleMax", &dongBang::snowScaleMax)
      .Field("dongbang", &dongBang::dongbang)
      .Op("Freeze", &dongBang::Freeze);
}

void tanBang::Update() { Spread(tanbang, water, snowScaleMax, *gameObject()); }

EF_COMPONENT(tanBang) {
  t.Field("water", &tanBang::water)
      .Required()
      .Field("snowScaleMax", &tanBang::snowScaleMax)
      .Field("tanbang", &tanBang::tanbang)
      .Op("tan", &tanBang::tan);
}

}  // namespace ef
