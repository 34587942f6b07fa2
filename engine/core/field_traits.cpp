/*
 * Turns JSON values into typed fields and reports problems as text, with an empty string for
 * success. Plain values are checked and stored at once. Paths to objects cannot be looked up while
 * the file is still being read, so LoadPersistentCalls stores the text and queues a function in
 * ctx.deferred that finds the target later. Errors found at that stage go to ctx.Error, as there
 * is no caller left to return them to.
 */
#include "engine/core/field_traits.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/templates.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {
namespace {}  // namespace

// The range is checked as a double, before narrowing: 1e39 is a valid double but too large for a
// float. On failure v keeps its old value.
std::string LoadFloat(const nlohmann::json& j, float& v) {
  if (!j.is_number()) return "expected a number";
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "number out of range";
  v = static_cast<float>(d);
  return "";
}

namespace {

// Fills out from the front and leaves the remaining places alone, so the caller's initial values
// act as defaults. The array must have room for maxCount numbers.
std::string ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return "expected a list of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  for (size_t i = 0; i < j.size(); ++i) {
    if (auto err = LoadFloat(j[i], out[i]); !err.empty()) return err + " at position " + std::to_string(i);
  }
  return "";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FieldTraits<bool>::Load(const nlohmann::json& j, bool& v, LoadContext&) {
  if (!j.is_boolean()) return "expected true or false";
  v = j.get<bool>();
  return "";
}

std::string FieldTraits<int>::Load(const nlohmann::json& j, int& v, LoadContext&) {
  constexpr auto low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  // Has to come before the signed case, which also accepts unsigned numbers: 18446744073709551615
  // read as a signed 64-bit value would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return "whole number out of range";
    v = static_cast<int>(j.get<std::uint64_t>());
    return "";
  }
  if (j.is_number_integer()) {
    auto i = j.get<std::int64_t>();
    if (i < low || i > high) return "whole number out of range";
    v = static_cast<int>(i);
    return "";
  }
  // A float without a fraction is accepted, so 3.0 loads as 3 while 3.5 is refused.
  if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
    double d = j.get<double>();
    if (d < low || d > high) return "whole number out of range";
    v = static_cast<int>(d);
    return "";
  }
  return "expected a whole number";
}

std::string FieldTraits<float>::Load(const nlohmann::json& j, float& v, LoadContext&) {
  return LoadFloat(j, v);
}

std::string FieldTraits<std::string>::Load(const nlohmann::json& j, std::string& v, LoadContext&) {
  if (!j.is_string()) return "expected a string";
  v = j.get<std::string>();
  return "";
}

std::string FieldTraits<Vec2>::Load(const nlohmann::json& j, Vec2& v, LoadContext&) {
  float f[2] = {0, 0};
  auto err = ReadFloats(j, f, 2, 2);
  if (err.empty()) v = {f[0], f[1]};
  return err;
}

// The third number may be left out: [1, 2] gives z = 0.
std::string FieldTraits<Vec3>::Load(const nlohmann::json& j, Vec3& v, LoadContext&) {
  float f[3] = {0, 0, 0};
  auto err = ReadFloats(j, f, 2, 3);
  if (err.empty()) v = {f[0], f[1], f[2]};
  return err;
}

std::string FieldTraits<Color>::Load(const nlohmann::json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The length check ensures that the loop below finds two digits for every channel.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      // Each pair of digits becomes one channel in 0..1: "#FF8000" gives 1, 128/255 (about 0.5)
      // and 0, and alpha keeps its default of 1.
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return "bad hex digit in colour \"" + s + "\"";
      parts[k] = (hi * 16 + lo) / 255.f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return "";
  }
  // With three numbers alpha stays 1.
  float f[4] = {1, 1, 1, 1};
  auto err = ReadFloats(j, f, 3, 4);
  if (err.empty()) v = {f[0], f[1], f[2], f[3]};
  return err;
}

std::string FieldTraits<TemplateRef>::Load(const nlohmann::json& j, TemplateRef& v, LoadContext&) {
  if (j.is_null()) {
    v.path.clear();
    return "";
  }
  if (!j.is_string()) return "expected a template path";
  v.path = j.get<std::string>();
  if (!TemplateExists(v.path)) return "no template \"" + v.path + "\"";
  return "";
}

// Splits at the first "#": "Panel/Ok#Button" gives the path "Panel/Ok" and the type "Button". Null
// succeeds with both left empty, which callers take as no reference.
std::string LoadObjectPath(const nlohmann::json& j, std::string& path, std::string& componentType) {
  path.clear();
  componentType.clear();
  if (j.is_null()) return "";
  if (!j.is_string()) return "expected an object path";
  path = j.get<std::string>();
  if (auto hash = path.find('#'); hash != std::string::npos) {
    componentType = path.substr(hash + 1);
    path.resize(hash);
  }
  return "";
}

std::string LoadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& calls,
                                LoadContext& ctx) {
  if (!j.is_array()) return "expected a list of calls";
  calls.clear();
  // Sized once, because the deferred functions keep references to the elements. The list must not
  // be resized or destroyed until they have run.
  calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    auto& call = calls[i];
    if (!item.is_object() || !item.contains("target") || !item.contains("method") ||
        !item["target"].is_string() || !item["method"].is_string())
      return "call " + std::to_string(i) + ": needs \"target\" and \"method\"";
    const std::string at = "call " + std::to_string(i) + ": ";
    if (item.contains("component") && !item["component"].is_string())
      return at + "\"component\" must be a string";
    if (item.contains("dynamic") && !item["dynamic"].is_boolean())
      return at + "\"dynamic\" must be true or false";
    call.targetPath = item["target"].get<std::string>();
    call.component = item.value("component", "");
    call.method = item["method"].get<std::string>();
    call.dynamic = item.value("dynamic", false);
    // Without "arg" the argument stays empty and the method is called with none.
    if (item.contains("arg")) {
      const auto& a = item["arg"];
      std::string err;
      if (a.is_boolean()) {
        call.argument = a.get<bool>();
      } else if (a.is_number_integer()) {
        int n = 0;
        err = FieldTraits<int>::Load(a, n, ctx);
        call.argument = n;
      } else if (a.is_number()) {
        float f = 0;
        err = LoadFloat(a, f);
        call.argument = f;
      } else if (a.is_string()) {
        call.argument = a.get<std::string>();
      } else {
        err = "must be a bool, number or string";
      }
      if (!err.empty()) return at + "\"arg\": " + err;
    }
    // The context moves on to other fields before the deferred function runs, so the place is
    // copied here and put back there for its error messages.
    std::string objectPath = ctx.objectPath, field = ctx.field;
    ctx.deferred.push_back([&call, &ctx, objectPath, field] {
      ctx.objectPath = objectPath;
      ctx.field = field;
      GameObject* go = ctx.Resolve(call.targetPath);
      if (!go) {
        ctx.Error("call target \"" + call.targetPath + "\" does not exist");
        return;
      }
      call.target = go;
      // For calls on the object itself the method name is not checked at load time.
      if (call.component.empty() || call.component == "GameObject") return;
      const TypeInfo* type = TypeRegistry::Get().Find(call.component);
      if (!type)
        ctx.Error("call names unknown component \"" + call.component + "\"");
      else if (!type->FindOp(call.method))
        ctx.Error("component " + call.component + " has no operation \"" + call.method + "\"");
    });
  }
  return "";
}

nlohmann::json DumpPersistentCalls(const std::vector<PersistentCall>& calls) {
  auto out = nlohmann::json::array();
  for (const auto& c : calls)
    out.push_back({{"target", c.target ? c.target->Path() : c.targetPath},
                   {"component", c.component},
                   {"method", c.method}});
  return out;
}

}  // namespace ef
