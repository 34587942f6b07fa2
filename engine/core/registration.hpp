#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/field_traits.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {

template <typename C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field set from scene data and printed by the state dump.
  template <typename F>
  TypeBuilder& Field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<F>::Kind();
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      return FieldTraits<F>::Load(j, static_cast<C&>(c).*member, ctx);
    };
    f.dump = [member](const Component& c) { return FieldTraits<F>::Dump(static_cast<const C&>(c).*member); };
    f.isSet = [member](const Component& c) {
      return FieldTraits<F>::IsSet(static_cast<const C&>(c).*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Marks the last field as a reference the scene must set; the validator reports it.
  TypeBuilder& Required() {
    info_.fields.back().required = true;
    return *this;
  }

  // An operation callable by name with bool, int, float or string arguments.
  template <typename... A>
  TypeBuilder& Op(const char* name, void (C::*method)(A...)) {
    OpInfo op;
    op.name = name;
    op.params = {ValueKindOf<std::decay_t<A>>()...};
    op.call = [method](Component& c, const std::vector<Value>& args) {
      CallWith<std::decay_t<A>...>(static_cast<C&>(c), method, args, std::index_sequence_for<A...>{});
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  // Fields and operations of B are found on this type too.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C>);
    info_.base = std::type_index(typeid(B));
    return *this;
  }

 private:
  template <typename A>
  static constexpr ValueKind ValueKindOf() {
    if constexpr (std::is_same_v<A, bool>)
      return ValueKind::Bool;
    else if constexpr (std::is_same_v<A, int>)
      return ValueKind::Int;
    else if constexpr (std::is_same_v<A, float>)
      return ValueKind::Float;
    else if constexpr (std::is_same_v<A, std::string>)
      return ValueKind::String;
    else
      static_assert(sizeof(A) == 0, "operations take bool, int, float or string arguments");
  }
  template <typename A>
  static A ArgAs(const Value& v) {
    if constexpr (std::is_same_v<A, float>) {
      if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    }
    return std::get<A>(v);
  }
  template <typename... A, typename M, size_t... I>
  static void CallWith(C& c, M method, const std::vector<Value>& args, std::index_sequence<I...>) {
    (c.*method)(ArgAs<A>(args[I])...);
  }

  TypeInfo& info_;
};

// Adds C under `name` to the registry and describes its fields and operations.
// The same type again is left as it is, so a library's list may be applied more
// than once; another type under a taken name throws DuplicateRegistration.
template <typename C>
void RegisterComponentType(TypeRegistry& registry, const char* name, const char* origin,
                           void (*describe)(TypeBuilder<C>&)) {
  static_assert(std::is_base_of_v<Component, C>);
  TypeInfo* info = registry.Add(name, typeid(C), origin);
  if (!info) return;
  if constexpr (std::is_default_constructible_v<C>) info->create = [] { return std::make_unique<C>(); };
  TypeBuilder<C> builder(*info);
  describe(builder);
}

}  // namespace ef

// Describes a component type, next to its code in the source file:
//   EF_COMPONENT(OpenDoor) { t.Field("speed", &OpenDoor::speed).Op("Open", &OpenDoor::Open); }
// It defines DescribeOpenDoor(TypeRegistry&), which the library's registration list calls.
#define EF_COMPONENT(Type)                                                             \
  static void ef_describe_##Type(::ef::TypeBuilder<Type>& t);                          \
  void Describe##Type(::ef::TypeRegistry& registry) {                                  \
    ::ef::RegisterComponentType<Type>(registry, #Type, __FILE__, &ef_describe_##Type); \
  }                                                                                    \
  static void ef_describe_##Type([[maybe_unused]] ::ef::TypeBuilder<Type>& t)

// One entry of a library's registration list: the type EF_COMPONENT(Type) describes,
// declared here so that the list names classes, not the files they live in.
#define EF_REGISTER_COMPONENT(registry, Type) \
  do {                                        \
    void Describe##Type(::ef::TypeRegistry&); \
    Describe##Type(registry);                 \
  } while (false)
