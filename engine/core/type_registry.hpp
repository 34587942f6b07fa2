#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/value.hpp"

namespace ef {

class Component;
struct LoadContext;

// One registered field: how to set it from scene data and how to print it.
struct FieldInfo {
  std::string name;
  std::string kind;
  bool required = false;
  // Returns an empty string on success, otherwise what is wrong with the value.
  std::function<std::string(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<nlohmann::json(const Component&)> dump;
  // For required references: whether the field points at something once loaded.
  std::function<bool(const Component&)> isSet;
};

// An operation callable by name, from scene events, SendMessage, Invoke or the network.
struct OpInfo {
  std::string name;
  std::vector<ValueKind> params;
  std::function<void(Component&, const std::vector<Value>&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  // The source file that describes the type, named when a name is taken twice.
  std::string origin;
  std::optional<std::type_index> base;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const TypeInfo* Base() const;
  // Fields of the base types first, then this type's own.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view field) const;
  const OpInfo* FindOp(std::string_view op) const;
  bool IsA(std::string_view typeName) const;
};

// Two different types registered under one name: a mistake in the code, reported
// when the registration lists run at start-up.
class DuplicateRegistration : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The component types a program knows, filled by the registration list of each
// library the program calls (RegisterPhysics, RegisterUi, ...).
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  // The new entry; null when this very type is already there under this name.
  // Throws DuplicateRegistration, naming both types and both files, when
  // another type has the name.
  TypeInfo* Add(std::string name, std::type_index type, std::string origin);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Checks that the given values fit the parameter kinds; an int fits a float parameter.
bool ArgumentsFit(const OpInfo& op, const std::vector<Value>& args, std::string* why);

}  // namespace ef
