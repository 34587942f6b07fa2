#include "engine/animation/animation_keys.hpp"

#include "engine/core/transform.hpp"

namespace ef {

namespace {

// The keys of one path are those of the state with that path, in their order.
template <typename T, typename Get, typename Blend>
void Sample(const std::vector<AnimationKey>& all, const std::string& path, float time, Get get, Blend blend,
            T& out, bool& found) {
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  for (const AnimationKey& k : all) {
    if (k.path != path || !get(k)) continue;
    if (k.time <= time)
      before = &k;
    else if (!after)
      after = &k;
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

bool SeenBefore(const std::vector<AnimationKey>& keys, size_t index) {
  for (size_t i = 0; i < index; ++i)
    if (keys[i].path == keys[index].path) return true;
  return false;
}

}  // namespace

// Each animated object is posed once, by the first key of its path; the keys are few,
// so looking back over them costs less than building a list every frame.
void ApplyAnimationKeys(const AnimationState& state, float time, Transform& root) {
  const auto& all = state.keys;
  for (size_t i = 0; i < all.size(); ++i) {
    if (SeenBefore(all, i)) continue;
    const std::string& path = all[i].path;
    Transform* target = path.empty() ? &root : root.Find(path);
    if (!target) continue;
    auto lerp3 = [](Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); };
    bool found = false;
    Vec3 position, scale;
    float rotation = 0;
    Sample(
        all, path, time, [](const AnimationKey& k) { return k.position ? &*k.position : nullptr; }, lerp3,
        position, found);
    if (found) target->SetLocalPosition(position);
    found = false;
    Sample(
        all, path, time, [](const AnimationKey& k) { return k.scale ? &*k.scale : nullptr; }, lerp3, scale,
        found);
    if (found) target->SetLocalScale(scale);
    found = false;
    Sample(
        all, path, time, [](const AnimationKey& k) { return k.rotation ? &*k.rotation : nullptr; },
        [](float a, float b, float t) { return a + (b - a) * t; }, rotation, found);
    if (found) target->SetLocalRotation(Quat::AngleAxis(rotation, {0, 0, 1}));
  }
}

}  // namespace ef
