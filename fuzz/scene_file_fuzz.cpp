// Any JSON given as a scene or template builds what it can and reports the rest;
// it never crashes and leaves nothing behind once discarded.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_loader.hpp"

namespace {

// Gives the loader numbers, text, a vector, a color, references, a list of references and an event
// to fill, so the input can reach each of these field kinds.
class Probe : public ef::Component {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  ef::Vec3 spot;
  ef::Color tint;
  ef::Ref<ef::GameObject> target;
  ef::Ref<Probe> partner;
  std::vector<ef::Ref<ef::GameObject>> links;
  ef::Event<> onUse;
  void Use() {}
};

}  // namespace

EF_COMPONENT(Probe) {
  t.Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("spot", &Probe::spot)
      .Field("tint", &Probe::tint)
      .Field("target", &Probe::target)
      .Required()
      .Field("partner", &Probe::partner)
      .Field("links", &Probe::links)
      .Field("onUse", &Probe::onUse)
      .Op("Use", &Probe::Use);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Runs once before the first input, because a scene can name Probe only after the registry knows
  // it.
  DescribeProbe(ef::TypeRegistry::Get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One engine serves every input, so objects left by one would still be there for the next.
  static ef::Engine engine;
  // With exceptions off, malformed JSON comes back as a discarded value and the input is skipped.
  auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  auto built = ef::BuildObjects(doc, "fuzz.json", nullptr, true);
  for (const auto& e : built.errors)
    if (e.rfind("fuzz.json", 0) != 0) std::abort();
  ef::DiscardUnborn(built.roots);
  if (!engine.Objects().empty()) std::abort();
  return 0;
}
