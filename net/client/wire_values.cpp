/*
 * Converts single values to and from the wire's argument message; the header's templates call
 * these for whole lists.
 */
#include "net/client/wire_values.hpp"

#include <fmt/format.h>

namespace ef::net {

bool ToWire(const Value& value, wire::Argument& out, std::string& why) {
  if (const bool* b = std::get_if<bool>(&value)) {
    out.set_bool_value(*b);
  } else if (const int* i = std::get_if<int>(&value)) {
    out.set_int_value(*i);
  } else if (const std::string* s = std::get_if<std::string>(&value)) {
    out.set_string_value(*s);
  } else {
    // Nothing is set in out on this path, but the list template has already added it to its field,
    // so a failed list stays partly filled.
    why = fmt::format("a {} value cannot travel (bool, int and string only)", ValueKindName(KindOf(value)));
    return false;
  }
  return true;
}

Value FromWire(const wire::Argument& argument) {
  switch (argument.value_case()) {
    case wire::Argument::kBoolValue:
      return argument.bool_value();
    case wire::Argument::kIntValue:
      return static_cast<int>(argument.int_value());
    case wire::Argument::kStringValue:
      return argument.string_value();
    default:
      // An argument with no value set becomes a default Value, not an error.
      return {};
  }
}

}  // namespace ef::net
