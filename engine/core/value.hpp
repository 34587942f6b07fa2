#pragma once

#include <string>
#include <variant>

namespace ef {

// An argument of an operation called by name: from an event in a scene file,
// SendMessage, Invoke or a remote call.
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ValueKind { None, Bool, Int, Float, String };

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

const char* ValueKindName(ValueKind kind);

}  // namespace ef
