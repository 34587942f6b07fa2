#pragma once

#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "net/proto/wire.pb.h"

namespace ef::net {

// Call arguments and stream values on the wire: bool, 32-bit int and string
// only. False (with why) for a value of another kind.
bool ToWire(const Value& value, wire::Argument& out, std::string& why);
template <typename Field>
bool ToWire(const std::vector<Value>& values, Field& out, std::string& why) {
  for (const Value& v : values)
    if (!ToWire(v, *out.Add(), why)) return false;
  return true;
}

Value FromWire(const wire::Argument& argument);
template <typename Field>
std::vector<Value> FromWire(const Field& arguments) {
  std::vector<Value> values;
  for (const auto& a : arguments) values.push_back(FromWire(a));
  return values;
}

}  // namespace ef::net
