/*
 * Turns a JSON document into a checked AnimatorController. Load finds the file, parses the text
 * and keeps the finished controller in a cache; Parse walks the document with a Reader, whose
 * methods check each value's type and note where the first problem lies. States are read before
 * transitions and the default state, because both are checked against the state names. The
 * Animator relies on these checks: it dereferences the states that transitions and defaultState
 * name, and expects frames and events in time order.
 */
#include "engine/animation/animator_controller.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"

namespace ef {

namespace {

using nlohmann::json;

// Reads one document, keeping the first thing wrong with it and where.
class Reader {
 public:
  // Empty means that nothing has failed; Parse also uses it as its failure flag.
  std::string error;

  // Returns false so that callers can return its result directly. The innermost check reports
  // first, so its more exact place is the one kept.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool Number(const json& j, const std::string& where, float& out) {
    if (!j.is_number()) return Fail(where, "expected a number");
    out = j.get<float>();
    return true;
  }
  bool Bool(const json& j, const std::string& where, bool& out) {
    if (!j.is_boolean()) return Fail(where, "expected true or false");
    out = j.get<bool>();
    return true;
  }
  bool String(const json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) return Fail(where, "expected a string");
    out = j.get<std::string>();
    return true;
  }
  // `z` fills in a missing third number. Positions pass 0 and scales 1, so a scale of [2, 2]
  // becomes (2, 2, 1) and does not flatten the object.
  bool Vector(const json& j, const std::string& where, std::optional<Vec3>& out, float z) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return Fail(where, "expected [x, y] or [x, y, z]");
    for (const auto& v : j)
      if (!v.is_number()) return Fail(where, "expected numbers");
    out = Vec3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : z};
    return true;
  }
  // Integers are tested before numbers in general, because is_number is true for both: 3 is stored
  // as an int, 3.0 as a float.
  bool Arg(const json& j, const std::string& where, Value& out) {
    if (j.is_boolean())
      out = j.get<bool>();
    else if (j.is_number_integer())
      out = j.get<int>();
    else if (j.is_number())
      out = j.get<float>();
    else if (j.is_string())
      out = j.get<std::string>();
    else
      return Fail(where, "expected a bool, number or string");
    return true;
  }

  // A list member, or an empty list when it is missing.
  const json* List(const json& j, const char* name, const std::string& where) {
    // Static because its address is returned. A null result is thus left to mean a member of the
    // wrong type.
    static const json empty = json::array();
    if (!j.contains(name)) return &empty;
    if (!j[name].is_array()) {
      Fail(where + "." + name, "expected a list");
      return nullptr;
    }
    return &j[name];
  }

  bool State(const json& j, const std::string& where, AnimationState& s);
  bool Transition(const json& j, const std::string& where, AnimationTransition& t);
};

// Members missing from the JSON leave the defaults of `s` in place.
bool Reader::State(const json& j, const std::string& where, AnimationState& s) {
  if (!j.is_object()) return Fail(where, "expected an object");
  // The length is read before the events because "end" copies it: with length 1.5, such an event
  // gets time 1.5.
  if (j.contains("length") && !Number(j["length"], where + ".length", s.length)) return false;
  if (s.length < 0) return Fail(where + ".length", "must not be negative");
  if (j.contains("loop") && !Bool(j["loop"], where + ".loop", s.loop)) return false;
  const json* frames = List(j, "frames", where);
  if (!frames) return false;
  for (size_t i = 0; i < frames->size(); ++i) {
    const json& f = (*frames)[i];
    std::string at = where + ".frames[" + std::to_string(i) + "]";
    AnimationFrame frame;
    // value() throws on anything but an object, so is_object comes first. A missing member reads
    // as null and fails its type check, which makes both members required.
    if (!f.is_object() || !Number(f.value("time", json()), at + ".time", frame.time) ||
        !String(f.value("sprite", json()), at + ".sprite", frame.sprite))
      return Fail(at, "expected {\"time\", \"sprite\"}");
    s.frames.push_back(frame);
  }
  const json* keys = List(j, "keys", where);
  if (!keys) return false;
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    std::string at = where + ".keys[" + std::to_string(i) + "]";
    AnimationKey key;
    // Only the time is required. A key without a path moves the root, and a property it leaves out
    // stays unset, so sampling skips this key for that property.
    if (!k.is_object() || !Number(k.value("time", json()), at + ".time", key.time)) return false;
    if (k.contains("path") && !String(k["path"], at + ".path", key.path)) return false;
    if (k.contains("position") && !Vector(k["position"], at + ".position", key.position, 0)) return false;
    if (k.contains("scale") && !Vector(k["scale"], at + ".scale", key.scale, 1)) return false;
    float degrees = 0;
    if (k.contains("rotation")) {
      if (!Number(k["rotation"], at + ".rotation", degrees)) return false;
      key.rotation = degrees;
    }
    s.keys.push_back(key);
  }
  const json* events = List(j, "events", where);
  if (!events) return false;
  for (size_t i = 0; i < events->size(); ++i) {
    const json& e = (*events)[i];
    std::string at = where + ".events[" + std::to_string(i) + "]";
    AnimationEvent event;
    if (!e.is_object() || !String(e.value("function", json()), at + ".function", event.function))
      return false;
    // "end" places the event at the state's length.
    if (e.value("time", json()) == "end")
      event.time = s.length;
    else if (!Number(e.value("time", json()), at + ".time", event.time))
      return false;
    if (e.contains("arg") && !Arg(e["arg"], at + ".arg", event.arg)) return false;
    s.events.push_back(event);
  }
  // Playback stops at the first entry later than the clock, so the lists must be sorted. The
  // stable sort keeps file order for equal times: two events at 0.5 fire as written.
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(s.frames.begin(), s.frames.end(), byTime);
  std::stable_sort(s.keys.begin(), s.keys.end(), byTime);
  std::stable_sort(s.events.begin(), s.events.end(), byTime);
  return true;
}

bool Reader::Transition(const json& j, const std::string& where, AnimationTransition& t) {
  if (!j.is_object()) return Fail(where, "expected an object");
  if (j.contains("from") && !String(j["from"], where + ".from", t.from)) return false;
  // "Any" is stored as an empty source, the same as leaving "from" out, so a state of that name
  // cannot be given as a source.
  if (t.from == "Any") t.from.clear();
  if (!String(j.value("to", json()), where + ".to", t.to)) return false;
  // value() returns a copy, which this reference keeps alive for the loop. Without "when" there
  // are no conditions, and the transition holds as soon as its source matches.
  const json& when = j.value("when", json::object());
  if (!when.is_object()) return Fail(where + ".when", "expected {\"parameter\": true or false}");
  for (const auto& [name, value] : when.items()) {
    bool b = false;
    if (!Bool(value, where + ".when." + name, b)) return false;
    t.conditions[name] = b;
  }
  return true;
}

}  // namespace

// The pointer leads into `states`, so it lasts only as long as the controller and while that list
// is unchanged. Null when no state has the name.
const AnimationState* AnimatorController::Find(const std::string& state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& doc, const std::string& file,
                                                                    std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  Reader r;
  // Puts the file name before the Reader's message; the null it returns becomes Parse's empty
  // result.
  auto fail = [&] {
    error = file + ": " + r.error;
    return nullptr;
  };
  if (!doc.is_object()) {
    r.Fail("document", "expected an object");
    return fail();
  }
  const json& parameters = doc.value("parameters", json::object());
  const json& transitions = doc.value("transitions", json::array());
  if (!parameters.is_object()) r.Fail("parameters", "expected {\"name\": true or false}");
  if (!transitions.is_array()) r.Fail("transitions", "expected a list");
  if (!r.error.empty()) return fail();
  for (const auto& [name, value] : parameters.items()) {
    bool b = false;
    if (!r.Bool(value, "parameters." + name, b)) return fail();
    controller->parameters[name] = b;
  }
  const json& states = doc.value("states", json::object());
  // At least one state is required, since the first one is the fallback for defaultState.
  if (!states.is_object() || states.empty()) {
    r.Fail("states", "expected an object with at least one state");
    return fail();
  }
  for (const auto& [name, value] : states.items()) {
    AnimationState s;
    s.name = name;
    if (!r.State(value, "states." + name, s)) return fail();
    controller->states.push_back(std::move(s));
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    AnimationTransition t;
    std::string at = "transitions[" + std::to_string(i) + "]";
    if (!r.Transition(transitions[i], at, t)) return fail();
    // An empty source is exempt, as it stands for any state.
    if (!controller->Find(t.to) || (!t.from.empty() && !controller->Find(t.from)))
      r.Fail(at, "names a state that does not exist");
    // No early return is needed here: the Reader keeps the first error, and the check after the
    // loop sees it.
    for (const auto& [name, value] : t.conditions)
      if (!controller->parameters.count(name)) r.Fail(at + ".when." + name, "is not a parameter");
    if (!r.error.empty()) return fail();
    controller->transitions.push_back(std::move(t));
  }
  if (doc.contains("defaultState") &&
      !r.String(doc["defaultState"], "defaultState", controller->defaultState))
    return fail();
  // nlohmann::json keeps object members sorted by name, so the fallback is the first state by
  // name, not by place in the file: with "Walk" written before "Idle", it is "Idle".
  if (controller->defaultState.empty()) controller->defaultState = controller->states.front().name;
  if (!controller->Find(controller->defaultState)) {
    r.Fail("defaultState", "names a state that does not exist");
    return fail();
  }
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  auto file = FindAsset(path, {"animations"}, {".json", ""});
  if (!file) {
    LogError("animation controller \"{}\" not found under {}/animations", path, AssetRoot().string());
    return nullptr;
  }
  // Keyed by the file found, not the path asked for, so different paths that lead to one file
  // share a controller.
  std::string key = file->string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto text = ReadFile(*file);
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
  auto doc = text ? json::parse(*text, nullptr, false) : json();
  if (!text || doc.is_discarded()) {
    LogError("{}: not readable JSON", key);
    return nullptr;
  }
  std::string error;
  auto controller = Parse(doc, key, error);
  if (!controller) {
    LogError("{}", error);
    return nullptr;
  }
  // Only successes are cached, so a failed load is tried and logged again on the next call. Cached
  // controllers stay until the program ends, and later changes to the file are not picked up.
  cache[key] = controller;
  return controller;
}

}  // namespace ef
