#include "engine/animation/animation_keys.hpp"

#include <set>

#include "engine/core/transform.hpp"

namespace ef {

namespace {

template <typename T, typename Get, typename Blend>
void Sample(const std::vector<const AnimationKey*>& keys, float time, Get get, Blend blend, T& out,
            bool& found) {
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  for (const AnimationKey* k : keys) {
    if (!get(*k)) continue;
    if (k->time <= time)
      before = k;
    else if (!after)
      after = k;
  }
  if (!before && !after) return;
  found = true;
  if (!before)
    out = *get(*after);
  else if (!after || after->time <= before->time)
    out = *get(*before);
  else
    out = blend(*get(*before), *get(*after), (time - before->time) / (after->time - before->time));
}

}  // namespace

void ApplyAnimationKeys(const AnimationState& state, float time, Transform& root) {
  std::set<std::string> paths;
  for (const auto& k : state.keys) paths.insert(k.path);
  for (const auto& path : paths) {
    Transform* target = path.empty() ? &root : root.Find(path);
    if (!target) continue;
    std::vector<const AnimationKey*> keys;
    for (const auto& k : state.keys)
      if (k.path == path) keys.push_back(&k);
    auto lerp3 = [](Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); };
    bool found = false;
    Vec3 position, scale;
    float rotation = 0;
    Sample(
        keys, time, [](const AnimationKey& k) { return k.position ? &*k.position : nullptr; }, lerp3,
        position, found);
    if (found) target->SetLocalPosition(position);
    found = false;
    Sample(
        keys, time, [](const AnimationKey& k) { return k.scale ? &*k.scale : nullptr; }, lerp3, scale, found);
    if (found) target->SetLocalScale(scale);
    found = false;
    Sample(
        keys, time, [](const AnimationKey& k) { return k.rotation ? &*k.rotation : nullptr; },
        [](float a, float b, float t) { return a + (b - a) * t; }, rotation, found);
    if (found) target->SetLocalRotation(Quat::AngleAxis(rotation, {0, 0, 1}));
  }
}

}  // namespace ef
