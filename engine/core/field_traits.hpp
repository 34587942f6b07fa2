/*
 * Maps each supported field type to a common set of static functions: Kind names it, Load reads it
 * from JSON, Dump prints it and IsSet tells whether it holds something. Lists build on the traits
 * of their elements, and enumerations on those of int, so supporting a new element type also
 * supports lists of it. References and event calls load in two stages: Load records the path and
 * leaves a function in ctx.deferred, which must run once the objects exist and while the loaded
 * fields are still at the same address.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/math.hpp"
#include "engine/core/template_ref.hpp"

namespace ef {

// How a field type is read from scene data and printed. Load returns "" on success,
// otherwise what is wrong ("expected a number").
template <typename T, typename Enable = void>
struct FieldTraits;

// A JSON number that fits a float; "" or what is wrong.
std::string LoadFloat(const nlohmann::json& j, float& v);

// For types where any value counts as set, such as a number that is 0 or a string that is empty.
template <typename T>
struct FieldTraitsBase {
  static bool IsSet(const T&) { return true; }
};

template <>
struct FieldTraits<bool> : FieldTraitsBase<bool> {
  static const char* Kind() { return "bool"; }
  static std::string Load(const nlohmann::json& j, bool& v, LoadContext&);
  static nlohmann::json Dump(bool v) { return v; }
};

template <>
struct FieldTraits<int> : FieldTraitsBase<int> {
  static const char* Kind() { return "int"; }
  static std::string Load(const nlohmann::json& j, int& v, LoadContext&);
  static nlohmann::json Dump(int v) { return v; }
};

template <>
struct FieldTraits<float> : FieldTraitsBase<float> {
  static const char* Kind() { return "float"; }
  static std::string Load(const nlohmann::json& j, float& v, LoadContext&);
  static nlohmann::json Dump(float v) { return v; }
};

template <>
struct FieldTraits<std::string> : FieldTraitsBase<std::string> {
  static const char* Kind() { return "string"; }
  static std::string Load(const nlohmann::json& j, std::string& v, LoadContext&);
  static nlohmann::json Dump(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> : FieldTraitsBase<Vec2> {
  static const char* Kind() { return "vec2"; }
  static std::string Load(const nlohmann::json& j, Vec2& v, LoadContext&);
  static nlohmann::json Dump(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Vec3> : FieldTraitsBase<Vec3> {
  static const char* Kind() { return "vec3"; }
  static std::string Load(const nlohmann::json& j, Vec3& v, LoadContext&);
  static nlohmann::json Dump(Vec3 v) { return {v.x, v.y, v.z}; }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> : FieldTraitsBase<Color> {
  static const char* Kind() { return "color"; }
  static std::string Load(const nlohmann::json& j, Color& v, LoadContext&);
  static nlohmann::json Dump(Color v) { return {v.r, v.g, v.b, v.a}; }
};

// Has its own IsSet instead of the shared base, because an empty path means that no template was
// chosen.
template <>
struct FieldTraits<TemplateRef> {
  static const char* Kind() { return "template"; }
  static std::string Load(const nlohmann::json& j, TemplateRef& v, LoadContext&);
  static nlohmann::json Dump(const TemplateRef& v) {
    // No template is printed as null, which Load accepts as the same thing.
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
  static bool IsSet(const TemplateRef& v) { return !v.path.empty(); }
};

// References are paths from the file's roots: "CanvasController/ButtonA". A
// component reference takes the first component of the field's type on that object,
// or the one named after "#": "Panel/Ok#Button".
std::string LoadObjectPath(const nlohmann::json& j, std::string& path, std::string& componentType);
GameObject* ResolveComponentOwner(LoadContext& ctx, const std::string& path, const std::string& fieldKind);

// A reference to an object or to one of its components. Until the deferred function has run, a
// successful Load with a path does not mean that the target exists.
template <typename T>
struct FieldTraits<Ref<T>> {
  static std::string Kind() {
    if constexpr (std::is_same_v<T, GameObject>)
      return "object";
    else
      return "component";
  }
  static std::string Load(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    std::string path, typeName;
    if (auto err = LoadObjectPath(j, path, typeName); !err.empty()) return err;
    // Null and an empty path both clear the reference at once, with nothing deferred.
    if (path.empty()) {
      v = nullptr;
      return "";
    }
    // Copied because ctx will describe another field by the time the function runs; it puts them
    // back so that errors name this one.
    std::string objectPath = ctx.objectPath, field = ctx.field;
    // Holds v by reference, so the field must not move or be destroyed before the deferred
    // functions run.
    ctx.deferred.push_back([&v, &ctx, path, typeName, objectPath, field] {
      ctx.objectPath = objectPath;
      ctx.field = field;
      GameObject* go = ctx.Resolve(path);
      if (!go) {
        ctx.Error("no object \"" + path + "\"");
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        v = go;
      } else {
        T* found = nullptr;
        for (const auto& c : go->Components()) {
          auto* t = dynamic_cast<T*>(c.get());
          // The cast also accepts types derived from T, while a name after "#" must equal
          // TypeName() exactly. Without a name, the first match in component order wins.
          if (t && (typeName.empty() || t->TypeName() == typeName)) {
            found = t;
            break;
          }
        }
        if (!found) ctx.Error("object \"" + path + "\" has no matching component");
        // Also reached after the error, which leaves the reference null instead of at an older
        // target.
        v = found;
      }
    });
    return "";
  }
  static nlohmann::json Dump(const Ref<T>& v) {
    // Checked first, since the paths below are read through the reference.
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return v->Path();
    else
      return v->gameObject()->Path() + "#" + v->TypeName();
  }
  static bool IsSet(const Ref<T>& v) { return static_cast<bool>(v); }
};

// A list of any type that has traits, nested lists included.
template <typename T>
struct FieldTraits<std::vector<T>> {
  // Names nest, as in "list<component>" or "list<list<int>>".
  static std::string Kind() { return std::string("list<") + FieldTraits<T>::Kind() + ">"; }
  static std::string Load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list";
    v.clear();
    // The full size is set before any item loads. Items that are references leave their address in
    // ctx.deferred, and growing the list item by item would move them.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // Stops at the first bad item and puts its index, counted from 0, in front: "item 2:
      // expected a number". Items read before it stay in the list.
      if (auto err = FieldTraits<T>::Load(j[i], v[i], ctx); !err.empty())
        return "item " + std::to_string(i) + ": " + err;
    }
    return "";
  }
  static nlohmann::json Dump(const std::vector<T>& v) {
    auto out = nlohmann::json::array();
    for (const auto& item : v) out.push_back(FieldTraits<T>::Dump(item));
    return out;
  }
  // One unset item makes the whole list unset, but an empty list counts as set.
  static bool IsSet(const std::vector<T>& v) {
    for (const auto& item : v)
      if (!FieldTraits<T>::IsSet(item)) return false;
    return true;
  }
};

// Event lists: [{"target": "Path", "component": "Type", "method": "Name", "arg": 1}].
std::string LoadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& calls,
                                LoadContext& ctx);
nlohmann::json DumpPersistentCalls(const std::vector<PersistentCall>& calls);

// Covers only the listeners bound in scene data; those added by code are neither touched by Load
// nor printed by Dump.
template <typename... A>
struct FieldTraits<Event<A...>> {
  static const char* Kind() { return "event"; }
  static std::string Load(const nlohmann::json& j, Event<A...>& v, LoadContext& ctx) {
    return LoadPersistentCalls(j, v.persistent(), ctx);
  }
  static nlohmann::json Dump(const Event<A...>& v) { return DumpPersistentCalls(v.persistent()); }
  // An event with no listeners is a normal state, so it is not reported as unset.
  static bool IsSet(const Event<A...>&) { return true; }
};

// Enumerations are stored as their integer value.
template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : FieldTraitsBase<T> {
  static const char* Kind() { return "int"; }
  static std::string Load(const nlohmann::json& j, T& v, LoadContext& ctx) {
    int i = 0;
    auto err = FieldTraits<int>::Load(j, i, ctx);
    // Any number that fits an int is taken, without a check that the enumeration has such a value.
    // On an error v keeps what it had.
    if (err.empty()) v = static_cast<T>(i);
    return err;
  }
  static nlohmann::json Dump(T v) { return static_cast<int>(v); }
};

}  // namespace ef
