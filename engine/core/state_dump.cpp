/*
 * Writes the engine's current state as JSON: scene, clock, the state of each named system, then
 * the objects. DumpState starts DumpObject at every root, which recurses through the children but
 * appends to one flat list, parents before children, so the hierarchy shows only in each path. The
 * ordered JSON type keeps keys in the order they are added.
 */
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {
namespace {

nlohmann::ordered_json DumpComponent(const Component& c) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["type"] = c.TypeName();
  out["enabled"] = c.enabled();
  // A component whose class is not registered shows only its type and enabled flag. Field values
  // pass through text to become ordered JSON.
  if (const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(c))))
    for (const FieldInfo* f : type->AllFields())
      out[f->name] = nlohmann::ordered_json::parse(f->dump(c).dump());
  return out;
}

void DumpObject(GameObject& go, nlohmann::ordered_json& list,
                const std::vector<std::unique_ptr<System>>& systems) {
  Vec3 p = go.transform().Position();
  nlohmann::ordered_json entry = {
      {"path", go.Path()}, {"active", go.activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
  if (go.tag != "Untagged") entry["tag"] = go.tag;
  auto components = nlohmann::ordered_json::array();
  for (const auto& c : go.Components()) components.push_back(DumpComponent(*c));
  entry["components"] = std::move(components);
  // Systems add their own keys before the entry is moved into the list.
  for (const auto& s : systems) s->DescribeObject(go, entry);
  list.push_back(std::move(entry));
  for (Transform* child : go.transform().Children()) DumpObject(*child->gameObject(), list, systems);
}

}  // namespace

nlohmann::ordered_json Engine::DumpState() {
  Scope scope(*this);
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["scene"] = activeScene_;
  out["index"] = ActiveSceneIndex();
  out["frame"] = Time::frameCount.Value();
  out["time"] = Time::time.Value();
  out["timeScale"] = Time::timeScale.Value();
  for (const auto& s : systems_) {
    std::string name = s->StateName();
    // A system with an empty state name is left out.
    if (!name.empty()) out[name] = nlohmann::ordered_json::parse(s->DumpState().dump());
  }
  auto objects = nlohmann::ordered_json::array();
  for (GameObject* root : Roots()) DumpObject(*root, objects, systems_);
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace ef
