/*
 * Turns a JSON document into a tree of GameObjects with their components. BuildObjects walks the
 * entries with a Builder, which expands templates through nested Builders and collects errors in
 * its context while it carries on with the rest. References are resolved after the whole tree
 * exists, and required ones are checked last. The result is not awake: the caller passes the roots
 * to Birth to activate them or to DiscardUnborn to drop them.
 */
#include "engine/core/scene_loader.hpp"

#include <set>

#include "engine/core/engine.hpp"
#include "engine/core/field_traits.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {
namespace {

// The outermost Builder has depth 0 and each nested template adds 1, so the seventeenth level is
// refused. This is what ends a template that contains itself.
constexpr int kMaxTemplateDepth = 16;

// State of one document's build. The context's objectPath and field say where the next error
// belongs, so they are set before a value is read, and field is cleared afterwards to keep it out
// of later messages. `made` lists the created components, those from nested templates included,
// for CheckRequired.
struct Builder {
  LoadContext ctx;
  std::vector<Component*> made;
  int depth = 0;

  GameObject* Object(const nlohmann::json& entry, GameObject* parent, const std::string& parentPath,
                     size_t index);
  void Apply(const nlohmann::json& entry, GameObject* go, const std::string& path);
  void AddComponent(const nlohmann::json& entry, GameObject* go, const std::string& path);
  void Override(const nlohmann::json& sets, GameObject* go, const std::string& path);
  void LoadFields(const nlohmann::json& entry, Component* c, const TypeInfo& type, const std::string& path);
  GameObject* FromTemplate(const std::string& templatePath, GameObject* parent);
  void ResolveReferences();
  void CheckRequired();
};

// Apply reports a key that is not listed here, so a new object key has to be added to this set as
// well as read.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                           "position", "rotation", "scale", "components",
                                           "children", "template", "set"};

// The value starts as the fallback, so whatever the load leaves untouched keeps it.
Vec3 ReadVec(const nlohmann::json& j, Vec3 fallback, LoadContext& ctx, const char* what) {
  Vec3 v = fallback;
  ctx.field = what;
  if (auto err = FieldTraits<Vec3>::Load(j, v, ctx); !err.empty()) ctx.Error(err);
  ctx.field.clear();
  return v;
}

// Degrees about the view axis, [x, y, z] Euler degrees or a quaternion [x, y, z, w].
Quat ReadRotation(const nlohmann::json& j, LoadContext& ctx) {
  ctx.field = "rotation";
  std::string err;
  Quat q;
  // A plain number turns about z: 90 is a quarter turn. Four numbers are taken as a quaternion,
  // and anything else has to load as a Vec3 of Euler angles.
  if (j.is_number()) {
    float degrees = 0;
    err = LoadFloat(j, degrees);
    q = Quat::AngleAxis(degrees, {0, 0, 1});
  } else if (j.is_array() && j.size() == 4) {
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < 4 && err.empty(); ++i) err = LoadFloat(j[i], f[i]);
    // A quaternion of length zero has no direction to normalize. Other lengths are accepted: [0,
    // 0, 0, 2] becomes [0, 0, 0, 1].
    if (err.empty() && f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3] == 0) err = "a zero quaternion";
    if (err.empty()) q = Quat{f[0], f[1], f[2], f[3]}.Normalized();
  } else {
    Vec3 e;
    err = FieldTraits<Vec3>::Load(j, e, ctx);
    q = Quat::Euler(e.x, e.y, e.z);
  }
  if (!err.empty()) ctx.Error(err);
  ctx.field.clear();
  return err.empty() ? q : Quat{};
}

// A single number scales all three axes alike: 2 gives {2, 2, 2}.
Vec3 ReadScale(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) return ReadVec(j, {1, 1, 1}, ctx, "scale");
  float s = 1;
  ctx.field = "scale";
  if (auto err = LoadFloat(j, s); !err.empty()) ctx.Error(err);
  ctx.field.clear();
  return {s, s, s};
}

// A member that must be a string, read into `out` when present.
void ReadString(const nlohmann::json& entry, const char* key, std::string& out, LoadContext& ctx) {
  if (!entry.contains(key)) return;
  ctx.field = key;
  if (auto err = FieldTraits<std::string>::Load(entry[key], out, ctx); !err.empty()) ctx.Error(err);
  ctx.field.clear();
}

// Builds a template's objects under `parent` and returns the first root, which stands for the
// instance in Object. It returns null, with an error recorded, when the nesting is too deep, the
// document cannot be had or it has no objects.
GameObject* Builder::FromTemplate(const std::string& templatePath, GameObject* parent) {
  if (depth >= kMaxTemplateDepth) {
    ctx.Error("templates nest too deep at \"" + templatePath + "\"");
    return nullptr;
  }
  std::string file, error;
  const nlohmann::json* doc = TemplateDocument(templatePath, file, error);
  if (!doc) {
    ctx.Error(error);
    return nullptr;
  }
  // The template resolves its own references among its own objects.
  Builder inner;
  // Errors inside the template name the template's own file, not the file that uses it.
  inner.ctx.file = file;
  inner.depth = depth + 1;
  auto objects = doc->is_object() ? doc->find("objects") : doc->end();
  if (objects == doc->end() || !objects->is_array() || objects->empty()) {
    ctx.Error(file + ": a template needs {\"objects\": [root]}");
    return nullptr;
  }
  for (size_t i = 0; i < objects->size(); ++i)
    if (GameObject* go = inner.Object((*objects)[i], parent, "", i)) inner.ctx.roots.push_back(go);
  inner.ResolveReferences();
  ctx.errors.insert(ctx.errors.end(), inner.ctx.errors.begin(), inner.ctx.errors.end());
  // The components are handed up unchecked, since the entry's "set" may still fill in their
  // required references. Only the outermost build runs CheckRequired.
  made.insert(made.end(), inner.made.begin(), inner.made.end());
  return inner.ctx.roots.empty() ? nullptr : inner.ctx.roots.front();
}

// Builds one entry with its children and returns null if the object could not be made, in which
// case its children are skipped too. Errors first name it by position and then by name:
// "Player/children[0]" becomes "Player/Head" once the name has been read.
GameObject* Builder::Object(const nlohmann::json& entry, GameObject* parent, const std::string& parentPath,
                            size_t index) {
  // Until the object has a name, it is known by its place in the file.
  ctx.objectPath = parentPath.empty() ? "objects[" + std::to_string(index) + "]"
                                      : parentPath + "/children[" + std::to_string(index) + "]";
  ctx.field.clear();
  if (!entry.is_object()) {
    ctx.Error("an object must be a JSON object");
    return nullptr;
  }
  std::string name = "GameObject";
  if (entry.contains("name")) {
    ctx.field = "name";
    auto err = FieldTraits<std::string>::Load(entry["name"], name, ctx);
    if (err.empty() && name.empty()) err = "must not be empty";
    if (!err.empty()) {
      ctx.Error(err);
      return nullptr;
    }
    ctx.field.clear();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.objectPath = path;
  GameObject* go = nullptr;
  if (entry.contains("template")) {
    if (!entry["template"].is_string()) {
      ctx.Error("\"template\" must be a template path");
      return nullptr;
    }
    go = FromTemplate(entry["template"].get<std::string>(), parent);
    if (!go) return nullptr;
    // Without a name in the entry the copy keeps the one from its template, though error paths
    // then call it "GameObject".
    if (entry.contains("name")) go->name = name;
    ctx.objectPath = path;
    if (entry.contains("set")) Override(entry["set"], go, path);
  } else {
    go = Engine::Instance().CreateObject(name, parent, false);
    if (entry.contains("set")) ctx.Error("\"set\" is only for template instances");
  }
  // Field readers of every component live here; one that throws costs its object's
  // remaining fields, never the load.
  try {
    // Runs after the template and its "set", so the entry's own tag, position and other keys win
    // over the template's, and its components and children are added to those already there.
    Apply(entry, go, path);
  } catch (const nlohmann::json::exception& e) {
    ctx.Error(e.what());
  }
  return go;
}

// Writes just the keys that are present, so an instance keeps its template's value for those left
// out. Children come last and recurse through Object, each extending this path.
void Builder::Apply(const nlohmann::json& entry, GameObject* go, const std::string& path) {
  for (const auto& [key, value] : entry.items()) {
    ctx.objectPath = path;
    if (!kObjectKeys.count(key)) ctx.Error("unknown key \"" + key + "\"");
  }
  ReadString(entry, "tag", go->tag, ctx);
  if (entry.contains("layer")) {
    ctx.field = "layer";
    int layer = 0;
    auto err = FieldTraits<int>::Load(entry["layer"], layer, ctx);
    // Checked in a local first, so a bad number leaves the object's layer as it was.
    if (err.empty() && (layer < 0 || layer > 31)) err = "expected a layer from 0 to 31";
    if (err.empty())
      go->layer = layer;
    else
      ctx.Error(err);
    ctx.field.clear();
  }
  if (entry.contains("active")) {
    if (entry["active"].is_boolean()) {
      go->SetActive(entry["active"].get<bool>());
    } else {
      ctx.field = "active";
      ctx.Error("expected true or false");
      ctx.field.clear();
    }
  }
  auto& t = go->transform();
  if (entry.contains("position")) t.SetLocalPosition(ReadVec(entry["position"], {}, ctx, "position"));
  if (entry.contains("rotation")) t.SetLocalRotation(ReadRotation(entry["rotation"], ctx));
  if (entry.contains("scale")) t.SetLocalScale(ReadScale(entry["scale"], ctx));
  if (entry.contains("components")) {
    if (!entry["components"].is_array())
      ctx.Error("\"components\" must be a list");
    else
      for (const auto& c : entry["components"]) AddComponent(c, go, path);
  }
  if (entry.contains("children")) {
    if (!entry["children"].is_array())
      ctx.Error("\"children\" must be a list");
    else
      for (size_t i = 0; i < entry["children"].size(); ++i) Object(entry["children"][i], go, path, i);
  }
}

void Builder::AddComponent(const nlohmann::json& entry, GameObject* go, const std::string& path) {
  ctx.objectPath = path;
  ctx.field.clear();
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    ctx.Error("a component needs a \"type\"");
    return;
  }
  std::string typeName = entry["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  // A registered type without a create function cannot be made from a file and is reported like an
  // unknown one.
  if (!type || !type->create) {
    ctx.Error("unknown component \"" + typeName + "\"");
    return;
  }
  // Attached before its fields are read, so a field loader already works on a component that has
  // its object.
  Component* c = go->Attach(type->create());
  made.push_back(c);
  LoadFields(entry, c, *type, path);
}

// Shared by new components and by "set" overrides. "enabled" is handled here because it goes
// through SetEnabled instead of a registered field.
void Builder::LoadFields(const nlohmann::json& entry, Component* c, const TypeInfo& type,
                         const std::string& path) {
  for (const auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    ctx.objectPath = path;
    ctx.field = type.name + "." + key;
    if (key == "enabled") {
      if (value.is_boolean())
        c->SetEnabled(value.get<bool>());
      else
        ctx.Error("expected true or false");
      continue;
    }
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      ctx.Error("unknown field");
      continue;
    }
    // Caught inside the loop, so a reader that throws loses one field and the next key is still
    // read.
    try {
      if (auto err = field->load(*c, value, ctx); !err.empty()) ctx.Error(err);
    } catch (const nlohmann::json::exception& e) {
      ctx.Error(e.what());
    }
  }
  ctx.field.clear();
}

// A template instance sets fields of the copy's components with the scene's own
// references: {"set": {"FireController": {...}, "Head#Animator": {...}}}.
void Builder::Override(const nlohmann::json& sets, GameObject* go, const std::string& path) {
  if (!sets.is_object()) {
    ctx.Error("\"set\" must map component names to fields");
    return;
  }
  for (const auto& [key, fields] : sets.items()) {
    ctx.objectPath = path;
    ctx.field.clear();
    std::string childPath, typeName = key;
    // "Head#Animator" splits into the child path "Head" and the type "Animator". A key without '#'
    // means a component on the instance's root.
    if (auto hash = key.find('#'); hash != std::string::npos) {
      childPath = key.substr(0, hash);
      typeName = key.substr(hash + 1);
    }
    GameObject* target = go;
    if (!childPath.empty()) {
      Transform* t = go->transform().Find(childPath);
      target = t ? t->gameObject() : nullptr;
    }
    Component* c = target ? target->GetComponentByName(typeName) : nullptr;
    // Looked up by the component's actual class, so its fields are those of the object found,
    // whatever name the key used.
    const TypeInfo* type = c ? TypeRegistry::Get().Find(std::type_index(typeid(*c))) : nullptr;
    if (!type || !fields.is_object()) {
      ctx.Error("\"set\" names no component \"" + key + "\" in the template");
      continue;
    }
    LoadFields(fields, c, *type, path);
  }
}

// Runs the lookups that were put off during loading. By now every object of the document exists,
// so a reference can point to one that comes later in the file.
void Builder::ResolveReferences() {
  for (auto& resolve : ctx.deferred) resolve();
  ctx.deferred.clear();
}

// Must follow ResolveReferences, or references still waiting there would count as unset. The path
// comes from the object itself because the context still holds the place of the last entry read.
void Builder::CheckRequired() {
  for (Component* c : made) {
    const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!type) continue;
    for (const FieldInfo* f : type->AllFields()) {
      if (f->required && !f->isSet(*c)) {
        ctx.objectPath = c->gameObject()->Path();
        ctx.field = type->name + "." + f->name;
        ctx.Error("required reference is not set");
      }
    }
  }
  ctx.field.clear();
}

}  // namespace

// Errors do not empty the result: roots that could be built are returned beside them, and the
// caller decides what to do with both. Only a document of the wrong shape gives no roots and a
// single error.
BuildResult BuildObjects(const nlohmann::json& doc, const std::string& file, GameObject* parent,
                         bool checkRequired) {
  Builder b;
  b.ctx.file = file;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    b.ctx.Error("expected {\"objects\": [...]}");
    return {{}, b.ctx.errors};
  }
  const auto& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    if (GameObject* go = b.Object(objects[i], parent, "", i)) b.ctx.roots.push_back(go);
  b.ResolveReferences();
  if (checkRequired) b.CheckRequired();
  return {b.ctx.roots, b.ctx.errors};
}

namespace {
void MarkBorn(GameObject* go) {
  go->SetBornForLoader();
  for (Transform* child : go->transform().Children()) MarkBorn(child->gameObject());
}
}  // namespace

void Birth(const std::vector<GameObject*>& roots) {
  // All trees are marked before the first is activated, so code woken in one root finds the others
  // already born.
  for (GameObject* root : roots) MarkBorn(root);
  for (GameObject* root : roots)
    if (!root->IsDestroyed()) root->RefreshActivation();
}

void DiscardUnborn(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) Engine::Instance().DestroyImmediate(root);
}

}  // namespace ef
