/*
 * Keeps the registered component types and answers lookups by name or C++ type. Add creates an
 * entry that the caller fills in; after that a TypeInfo reaches its base through the registry, and
 * field, operation and IsA lookups climb that chain one type at a time. ArgumentsFit checks the
 * values of a by-name call against the kinds the operation declares.
 */
#include "engine/core/type_registry.hpp"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace ef {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None:
      return "none";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::String:
      return "string";
  }
  return "?";
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

namespace {

std::string ReadableName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace

TypeInfo* TypeRegistry::Add(std::string name, std::type_index type, std::string origin) {
  if (const TypeInfo* taken = Find(name)) {
    if (taken->type == type) return nullptr;
    throw DuplicateRegistration(
        fmt::format("component type name \"{}\" registered twice: {} ({}) and {} ({})", name,
                    ReadableName(taken->type), taken->origin, ReadableName(type), origin));
  }
  // Each entry has its own allocation, so pointers handed out earlier stay valid when the vector
  // grows.
  types_.push_back(std::make_unique<TypeInfo>());
  auto& info = *types_.back();
  info.name = std::move(name);
  info.type = type;
  info.origin = std::move(origin);
  return &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

// Looked up on each call instead of stored, so a base may be registered after the types derived
// from it. Until then the chain stops here with null.
const TypeInfo* TypeInfo::Base() const { return base ? TypeRegistry::Get().Find(*base) : nullptr; }

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> all;
  if (const TypeInfo* b = Base()) all = b->AllFields();
  for (const auto& f : fields) all.push_back(&f);
  return all;
}

// Own fields are searched before the base's, so a field of the same name hides the inherited one
// here, while AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  const TypeInfo* b = Base();
  return b ? b->FindField(field) : nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
  for (const auto& o : ops)
    if (o.name == op) return &o;
  const TypeInfo* b = Base();
  return b ? b->FindOp(op) : nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  if (name == typeName) return true;
  const TypeInfo* b = Base();
  return b && b->IsA(typeName);
}

bool ArgumentsFit(const OpInfo& op, const std::vector<Value>& args, std::string* why) {
  if (args.size() != op.params.size()) {
    if (why) *why = fmt::format("{} takes {} argument(s), got {}", op.name, op.params.size(), args.size());
    return false;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    ValueKind want = op.params[i];
    ValueKind got = KindOf(args[i]);
    // An int passes for a float but not the other way round. The value is not converted here, so
    // an operation that declares a float has to cope with an int.
    if (want == got || (want == ValueKind::Float && got == ValueKind::Int)) continue;
    if (why)
      *why = fmt::format("{} argument {} must be {}, got {}", op.name, i + 1, ValueKindName(want),
                         ValueKindName(got));
    return false;
  }
  return true;
}

}  // namespace ef
